#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace fb {
class Connection;
}

namespace calculation {

// One row of table INSS: the bracket's upper limit, its rate in percent,
// for the progressive table the largest contribution of the bracket (shown
// to the operator; the calculation works from limits and rates), and the
// first day from which its set applies (invalid for rows without a date).
struct InssBracket {
    double limit = 0;
    double rate = 0;
    double ceiling = 0;
    QDate validFrom;
};

// The two INSS bracket tables and the contribution each gives for a base.
//
// Each table holds sets of brackets: the rows of one validity date form a
// set. A calculation uses the set with the latest validity not after the
// period start; the rows without a date only when no dated set applies.
class InssTable {
public:
    // Every row of the older single-rate table (TIPO_CALCULO_IN other than
    // 'R'), by validity (rows without a date first) and limit.
    static std::vector<InssBracket> LoadSingleRate(fb::Connection& connection);
    // Every row of the progressive table ('R'), in the same order; none
    // raises core::CalcError with noProgressiveBracketsMessage().
    static std::vector<InssBracket> LoadProgressive(fb::Connection& connection);

    // The set of `rows` that applies to a period starting on `periodStart`,
    // by limit: the dated set with the latest validity not after that day,
    // else the rows without a date (possibly none).
    static std::vector<InssBracket> SetFor(const std::vector<InssBracket>& rows, const QDate& periodStart);

    // Of one set: the rate of the first bracket whose limit reaches the base,
    // applied to the whole base (0 when that rate is not positive); above
    // every limit the last rate applied to the last limit; no rows, 0. Not
    // rounded.
    static double SingleRate(const std::vector<InssBracket>& brackets, double base);

    // Of one set: each rate applied to its slice of the base (the part
    // between the previous limit and its own), summed exactly and rounded
    // once to centavos, half up. A base above the highest limit gives the
    // contribution at that limit (the ceiling). No rows raise
    // core::CalcError with noProgressiveBracketsMessage().
    static double Progressive(const std::vector<InssBracket>& brackets, double base);

    // The largest contribution of a progressive bracket: its rate on its
    // own width, rounded to centavos.
    static double BracketCeiling(double previousLimit, double limit, double rate);

    static QString noProgressiveBracketsMessage();
};

}  // namespace calculation
