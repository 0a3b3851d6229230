#pragma once

#include "employees/CheckFailure.h"

#include <optional>

namespace core {
class RecordSet;
}

namespace employees {

// What closing the dependants dialog checks.
class DependantChecks {
public:
    // Row by row in order: a blank name, then a missing birth date.
    static std::optional<CheckFailure> rows(const core::RecordSet& dependants);
    // Whether the rows listed differ from the number the employee declares
    // (the dialog then asks whether to go on).
    static bool countDiffers(const core::RecordSet& dependants, int declared);
};

}  // namespace employees
