#pragma once

#include <QList>
#include <QString>

namespace payroll {

// One row of the type list a fixed entry is chosen from.
struct EntryTypeChoice {
    int code = 0;
    QString description;
    QString debCred;  // "C" or "D"
};

// The calculated pseudo-types: codes that exist only in the fixed-entry type
// list, never in TIPOLANC; each stands for a calculation run when a sheet is
// created.
class CalculatedTypes {
public:
    // In the order they are appended to the type list.
    static const QList<EntryTypeChoice>& all();
    static bool contains(int code);

    // Pseudo-type whose fixed entry entitles the employee to the triennium.
    static constexpr int kTriennium = 9084;
};

}  // namespace payroll
