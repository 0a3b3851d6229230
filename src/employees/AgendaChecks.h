#pragma once

#include "employees/CheckFailure.h"

#include <QString>

#include <optional>

namespace fb {
class Value;
}

namespace employees {

// The rules of an agenda entry: day 1 to 31, month 1 to 12 or 0 (every
// month), year up to 9999 or 0 (every year); with month and year given the
// three must form a real date.
class AgendaChecks {
public:
    // Checks while typing, each on its own field.
    static std::optional<QString> typedDay(int day);
    static std::optional<QString> typedMonth(int month);
    static std::optional<QString> typedYear(int year);

    // Checks before the entry is posted, in order.
    static std::optional<CheckFailure> beforePost(const fb::Value& day, const fb::Value& month, const fb::Value& year);
};

}  // namespace employees
