#pragma once

#include "core/RecordSet.h"
#include "payroll/CalculatedTypes.h"

#include <QList>
#include <QPair>
#include <QString>

namespace core {
class TdmPrinc;
}

namespace payroll {

// The fixed entries of an employee (FUNCIONARIO_LANCFOLHA), copied into every
// new sheet of the matching order, with the lists their type and order are
// chosen from.
class TdmLancFixos {
public:
    explicit TdmLancFixos(core::TdmPrinc& dm) : dm_(dm) {}

    // Loads the employee's fixed entries of the company into the shared set,
    // filling the type and order lists first when they are not loaded yet.
    core::RecordSet& OpenFixedEntries(int employee, int company);
    core::RecordSet& records();

    // Appends a fixed entry of the employee with order "S" and quantity 1;
    // the row stays in insert state.
    void NewFixedEntry(int employee, int company);

    // All of TIPOLANC by description, then the calculated pseudo-types.
    const QList<EntryTypeChoice>& typeList();
    // Orders (general table "CO"): code and description.
    const QList<QPair<QString, QString>>& orderList();
    QString typeDescription(int code);
    // Reloads both lists on next use.
    void invalidateLists();

private:
    core::TdmPrinc& dm_;
    QList<EntryTypeChoice> types_;
    QList<QPair<QString, QString>> orders_;
    bool typesLoaded_ = false;
    bool ordersLoaded_ = false;
};

}  // namespace payroll
