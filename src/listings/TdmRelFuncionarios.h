#pragma once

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

    explicit TdmRelFuncionarios(core::TdmPrinc& dm) : dm_(dm) {}

    // The employee statement with its bound parameters. Raises
    // ResumoFilterError for a code list that is not whole numbers.
    static QString employeeSql(const TFiltrosRelFuncionarios& f, int company, fb::Params& params);
    fb::ResultSet employees(const TFiltrosRelFuncionarios& f, const QDate& today);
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
    core::TdmPrinc& dm_;
};

}  // namespace listings
