#pragma once

#include <QString>

namespace core {

class TdmPrinc;

// The one-time data fills run at every login until each has once succeeded:
// the company column of fixed entries and of dependants.
class StartupFills {
public:
    explicit StartupFills(TdmPrinc& dm) : dm_(dm) {}

    // Each returns false after showing its error box.
    bool fillFixedEntriesCompany();
    bool fillDependantsCompany();

private:
    bool tableHasColumn(const QString& table, const QString& column);
    TdmPrinc& dm_;
};

}  // namespace core
