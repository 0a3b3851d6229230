#pragma once

#include "core/Currency.h"

#include <QDate>

namespace core {

// What one payroll calculation proposes: an entry line of the given type
// with its date, quantity and amount on the credit or the debit side.
// Type 0 means no result; a result whose credit and debit are both 0
// proposes nothing either.
struct CalcResult {
    QDate date;  // dates of this system carry no time of day
    int entryType = 0;
    Currency quantity;
    Currency credit;
    Currency debit;

    bool proposesLine() const { return entryType != 0 && !(credit.isZero() && debit.isZero()); }
};

}  // namespace core
