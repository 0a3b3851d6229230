#pragma once

#include "calculation/ComplementaryInfo.h"
#include "platform/firebird/Params.h"
#include "platform/firebird/ResultSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace core {
class TdmPrinc;
}

namespace listings {

// The filters of the employee listing.
struct TFiltrosRelFuncionarios {
    QString employees;
    bool onlyEmployees = true;
    QString functions;
    bool onlyFunctions = true;
    QString departments;
    bool onlyDepartments = true;
    QStringList statuses;  // "A", "F", "D", "T", "B"; empty: every status
    bool sortByName = false;
    int birthMonth = 0;    // 1..12; 0: any
    QDate admissionFrom, admissionTo, dismissalFrom, dismissalTo, registrationFrom, registrationTo;
    bool expiredContractsOnly = false;
};

// The agenda filters.
struct TFiltrosAgenda {
    QDate from, to;  // invalid: open
    QString types;
    bool onlyTypes = true;
};

// The data of the employee listing: the employee rows, the agenda rows and
// the hand-over to the external form printer.
class TdmRelFuncionarios {
public:
    static inline const QString kScreenKey = QStringLiteral("frmRelFuncionarios");
    static inline const QString kAgendaKey = QStringLiteral("frmRelFuncionarios_Agenda");
    static inline const QString kNoFormPrinter = QStringLiteral("O arquivo IMPFORM.EXE não encontrado.");
    // Names of the SQL trace files of the two queries.
    static inline const QString kEmployeeQuery = QStringLiteral("qryFuncionarios");
    static inline const QString kAgendaQuery = QStringLiteral("qryAgendamento");

    explicit TdmRelFuncionarios(core::TdmPrinc& dm) : dm_(dm) {}

    // Where the SQL trace files go (its folder "SQL"); empty: none written.
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

    // The employee statement with its bound parameters; the filters used are
    // noted in `info` when given. Raises ResumoFilterError for a code list
    // that is not whole numbers.
    static QString employeeSql(const TFiltrosRelFuncionarios& f, int company, fb::Params& params,
                               calculation::ComplementaryInfo* info = nullptr);
    fb::ResultSet employees(const TFiltrosRelFuncionarios& f, const QDate& today);
    // The filters of the last employee or agenda run, for the complementary
    // information of the printed listings.
    const calculation::ComplementaryInfo& info() const { return info_; }
    // The fixed entries of an employee (DADOS_LANCTO_FOLHA).
    fb::ResultSet fixedEntries(int employee);

    // Agenda rows with DATA_FORMATADA composed here: month or year 0 stand
    // for any month or year (today's when no range asks otherwise), the day
    // is kept within the month. Rows outside the range are left out.
    fb::ResultSet agenda(const TFiltrosRelFuncionarios& f, const TFiltrosAgenda& a, const QDate& today);
    static std::optional<QDate> agendaDate(int day, int month, int year, const QDate& from, const QDate& to,
                                           const QDate& today);

    // Writes "Dados_Form/Funcionarios.mor" (the layout printer's data format)
    // and "Dados_Form/Funcionarios.xml" under `folder`, each whole or not at
    // all. Raises std::runtime_error when a file cannot be written.
    void writeDataFiles(const fb::ResultSet& rows, const QString& folder);
    // The form printer beside the program ("impform", "impform.exe");
    // empty when there is none.
    static QString formPrinter(const QString& folder);

private:
    // Writes the trace files and returns the statement to run.
    QString traced(const QString& name, const QString& sql, const fb::Params& params) const;

    core::TdmPrinc& dm_;
    QString programFolder_;
    calculation::ComplementaryInfo info_;
};

}  // namespace listings
