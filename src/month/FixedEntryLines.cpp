/*
 * Turns an employee's fixed entries into sheet lines and rounds their amounts. Ordinary types are
 * copied as they stand, dated at the period start. Pseudo-types call the matching TFuncoes
 * calculation, whose context must already be prepared, and take the type, date and credit or debit
 * from its result. amount() multiplies quantity by unit value in 128-bit integers and rounds half
 * away from zero to two decimals.
 */
#include "month/FixedEntryLines.h"

#include "calculation/TFuncoes.h"

namespace month {

core::Currency RoundCurrencyTo2(core::Currency value)
{
    // With four decimals in raw, 1.2345 is 12345, so removing the last two digits leaves two
    // decimals.
    constexpr qint64 step = 100;  // four decimals down to two
    qint64 raw = value.raw();
    // The remainder takes the sign of raw. Raw 12350 gives rest 50 and becomes 12400 (1.24). Raw
    // -12350 gives rest -50 and becomes -12400.
    const qint64 rest = raw % step;
    raw -= rest;
    if (rest >= step / 2)
        raw += step;
    else if (rest <= -step / 2)
        raw -= step;
    return core::Currency::fromRaw(raw);
}

core::Currency FixedEntryLine::amount() const
{
    if (quantity > core::Currency()) {
        // Both carry four decimals: the product has eight, brought back to two.
        const __int128 product = __int128(quantity.raw()) * value.raw();
        const __int128 scale = __int128(core::Currency::kScale) * 100;  // eight decimals to two
        __int128 twoDecimals = product / scale;
        const __int128 rest = product % scale;
        // For example, quantity 2 (raw 20000) times 1.2345 (raw 12345) gives a product of
        // 246900000. Dividing by the scale of 1000000 gives 246 with rest 900000. Twice the rest
        // reaches the scale, so the result is 247, stored as raw 24700 (2.47).
        if (rest * 2 >= scale)
            ++twoDecimals;
        else if (rest * 2 <= -scale)
            --twoDecimals;
        return core::Currency::fromRaw(qint64(twoDecimals * 100));
    }
    return RoundCurrencyTo2(value);
}

std::optional<FixedEntryLine> FixedEntryLines::lineFor(const FixedEntry& entry)
{
    FixedEntryLine line;
    if (entry.type < kFirstPseudoType) {
        line.type = entry.type;
        line.date = periodStart_;
        line.value = entry.value;
        line.quantity = core::Currency::fromInt(entry.quantity);
        // Any side other than "C" is a debit, including the empty side of a missing type.
        line.credit = entry.debCred.trimmed() == QLatin1String("C");
    } else {
        calculation::TFuncoes& f = funcoes_;
        // The year is taken from the last four characters of "mm/yyyy".
        const int year = competence_.right(4).toInt();
        core::CalcResult r;
        bool credit = true;
        switch (entry.type) {
        case 9001: r = f.CalcSalary(); break;
        case 9002: r = f.CalcAdvance(); break;
        // Discount pseudo-types clear credit, so the line takes the result's debit.
        case 9003: r = f.CalcAdvanceDiscount(employee_, competence_); credit = false; break;
        case 9004: r = f.CalcAbsence(); credit = false; break;
        case 9005: r = f.CalcLooseAdvanceDiscount(employee_, competence_); credit = false; break;
        case 9007: r = f.CalcInssPercent(); credit = false; break;
        case 9008: r = f.CalcFamilyWage1(); break;
        case 9009: r = f.CalcFamilyWage2(); break;
        case 9105: r = f.CalcOvertime50(); break;
        case 9205: r = f.CalcOvertime70(); break;
        case 9305: r = f.CalcOvertime100(); break;
        case 9102: r = f.CalcAdvancePercent(); break;
        case 9103: r = f.CalcAdvanceDiscountPercent(employee_, competence_); credit = false; break;
        case 9080: r = f.CalcThirteenth(); break;
        case 9081: r = f.CalcVacation(); break;
        case 9082: r = f.CalcVacationThird(); break;
        case 9083: r = f.CalcAnnualBonus(); break;
        case 9084: r = f.CalcTriennium(employee_); break;
        case 9085: r = f.CalcInssTable(); credit = false; break;
        case 9086: r = f.CalcHourAbsence50(); credit = false; break;
        case 9087: r = f.CalcHazard(); break;
        case 9088: r = f.CalcHazardAdvance(); break;
        case 9089: r = f.CalcHazardAdvanceRepay(employee_, year); credit = false; break;
        case 9090: r = f.CalcInssReform(); credit = false; break;
        default: return std::nullopt;
        }
        // An entry type of 0 in the result means the calculation produced no line.
        if (r.entryType == 0)
            return std::nullopt;
        line.type = r.entryType;
        line.date = r.date;
        line.value = credit ? r.credit : r.debit;
        // Only 9004 keeps the calculated quantity. Other pseudo-type lines carry zero quantity, so
        // amount() rounds the value alone.
        line.quantity = entry.type == 9004 ? r.quantity : core::Currency();
        line.credit = credit;
    }
    // Applies to ordinary and calculated lines alike: a zero or negative value adds nothing.
    if (line.value <= core::Currency())
        return std::nullopt;
    return line;
}

}  // namespace month
