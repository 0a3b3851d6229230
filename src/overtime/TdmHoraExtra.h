#pragma once

#include "core/RecordSet.h"
#include "platform/firebird/ResultSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace core {
class TdmPrinc;
}
namespace fb {
class Connection;
}

namespace overtime {

// An employee as the overtime screens list him.
struct EmployeeItem {
    int code = 0;
    QString name;
    bool operator==(const EmployeeItem& other) const { return code == other.code; }
};

// What "Gerar Horas Extras" of the batch register writes.
struct TFiltrosLoteHoraExtra {
    QDate date;
    int percentage = 0;
    QString creditText;  // "HHH:MM" as typed
    QString debitText;
    QString note;
    QList<EmployeeItem> employees;
};

// "Pesquisa Funcionarios" of the batch register.
struct TFiltrosPesqFunc {
    QString functions;
    bool exceptFunctions = false;
    QString departments;
    bool exceptDepartments = false;
};

// "Pesquisa Horas".
struct TFiltrosPesqHoras {
    QDate start;
    QDate end;
    int percentage = 0;
    QString employees;  // comma-separated codes
    bool exceptEmployees = false;
};

// The overtime records of the current company: the single register's
// record (one at a time), the batch register and the searches they open.
class TdmHoraExtra {
public:
    static inline const QString kTable = QStringLiteral("HORA_EXTRA");

    explicit TdmHoraExtra(core::TdmPrinc& dm);

    core::RecordSet& records() { return records_; }
    fb::Connection& connection();
    int company() const;

    // Loads the record of (employee, percentage, date) of the current
    // company when it exists and nothing is being edited; a new record being
    // typed is discarded. False (nothing changed) otherwise.
    bool OpenOvertime(int employee, int percentage, const QDate& date);
    // Appends a record of the current company.
    void NewOvertime();
    // Puts the loaded record into edit state; false when none is loaded.
    bool EditOvertime();
    void CancelOvertime();
    // Deletes the loaded record, logged under HORA_EXTRA, in one transaction.
    void DeleteOvertime();
    // Checks (payroll::RuleError with the field), posts, logs and writes.
    void SaveOvertime();
    bool editing() const;

    // Field changes of the record; credit, debit and percentage recompute
    // VALOR_HE.
    void setEmployee(int code);
    void setDate(const QDate& date);
    void setPercentage(int percentage);
    void setCredit(qint64 seconds);
    void setDebit(qint64 seconds);
    void setNote(const QString& note);

    // The employee of the current company: empty name when there is none.
    struct Employee {
        QString name;
        QString status;
        double salary = 0;
    };
    Employee employee(int code);

    // The batch register: checks (payroll::RuleError), then writes, in one
    // transaction with their audit rows, a record per listed employee that
    // has none for the date and percentage. Answers the names refused.
    QStringList GenerateBatch(const TFiltrosLoteHoraExtra& batch);

    // Active employees of the current company for the batch picker.
    QList<EmployeeItem> SearchEmployees(const TFiltrosPesqFunc& filters);
    // "Pesquisa Horas": records of the current company.
    fb::ResultSet SearchHours(const TFiltrosPesqHoras& filters);

private:
    void recomputeValue();

    core::TdmPrinc& dm_;
    core::RecordSet records_;
};

}  // namespace overtime
