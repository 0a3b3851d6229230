/*
 * Maps between the single stored amount and a credit/debit pair, taking the side from the type's
 * debit/credit flag.
 */
#include "payroll/LineAmounts.h"

namespace payroll {

LineAmount LineAmounts::read(const fb::Value& valor, const QString& debCred)
{
    const core::Currency amount = core::Currency::fromValue(valor);
    if (debCred.trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
        return {core::Currency(), amount};
    return {amount, core::Currency()};
}

fb::Value LineAmounts::write(core::Currency credit, core::Currency debit)
{
    // A credit of zero or below falls through to the debit.
    return (credit > core::Currency() ? credit : debit).toValue(2);
}

}  // namespace payroll
