#pragma once

#include "core/Currency.h"
#include "platform/firebird/Value.h"

#include <QString>

namespace payroll {

// An entry line's amount split by side.
struct LineAmount {
    core::Currency credit;
    core::Currency debit;
};

// One column (VALOR_LF) serves both sides of an entry line; the side follows
// the entry type's DEBCRED_TL.
class LineAmounts {
public:
    // A stored amount is a debit when the type is "D", otherwise a credit
    // (also when the type is missing from TIPOLANC: empty debCred).
    static LineAmount read(const fb::Value& valor, const QString& debCred);
    // VALOR_LF to store: the credit when it is positive, else the debit,
    // as a two-decimal exact value.
    static fb::Value write(core::Currency credit, core::Currency debit);
};

}  // namespace payroll
