/*
 * Checks and reads the substitute period typed on the payslip screen: refusal decides whether the
 * two typed dates can be accepted, and from turns them into the printed text and the optional line
 * date.
 */
#include "payslip/SubstitutePeriod.h"

#include "core/BrFormat.h"

namespace payslip {

// Any digit counts as filled, so an input mask holding only its separators counts as empty.
bool SubstitutePeriod::isFilled(const QString& typed)
{
    for (QChar c : typed)
        if (c.isDigit())
            return true;
    return false;
}

QString SubstitutePeriod::refusal(const QString& initialTyped, const QString& finalTyped, int& which)
{
    const bool initial = isFilled(initialTyped);
    const bool final = isFilled(finalTyped);
    // When only one date is filled, the focus goes to the empty field: the final one when the
    // initial is filled.
    if (initial != final) {
        which = initial ? 1 : 0;
        return kBothRequired;
    }
    if (!initial)
        return QString();
    if (!core::BrFormat::parseDate(initialTyped).isValid()) {
        which = 0;
        return kInvalidDate;
    }
    if (!core::BrFormat::parseDate(finalTyped).isValid()) {
        which = 1;
        return kInvalidDate;
    }
    return QString();
}

// If either date is unfilled, the result is empty; the text keeps both dates exactly as typed.
SubstitutePeriod SubstitutePeriod::from(const QString& initialTyped, const QString& finalTyped, bool replaceLineDates)
{
    SubstitutePeriod result;
    if (!isFilled(initialTyped) || !isFilled(finalTyped))
        return result;
    result.text = initialTyped + QStringLiteral(" a ") + finalTyped;
    if (replaceLineDates)
        result.lineDate = core::BrFormat::parseDate(finalTyped);
    return result;
}

}  // namespace payslip
