#pragma once

#include <QString>

#include <vector>

namespace fb {
class Connection;
}

namespace calculation {

// One row of table INSS: the bracket's upper limit, its rate in percent and,
// for the progressive table, the largest contribution of the bracket.
struct InssBracket {
    double limit = 0;
    double rate = 0;
    double ceiling = 0;
};

// The two INSS bracket tables and the contribution each gives for a base.
class InssTable {
public:
    // Rows of the older single-rate table (TIPO_CALCULO_IN other than 'R'),
    // by limit.
    static std::vector<InssBracket> LoadSingleRate(fb::Connection& connection);
    // Rows of the progressive table ('R'), by limit; none raises
    // core::CalcError with noProgressiveBracketsMessage().
    static std::vector<InssBracket> LoadProgressive(fb::Connection& connection);

    // The rate of the first bracket whose limit reaches the base, applied to
    // the whole base (0 when that rate is not positive); above every limit
    // the last rate applied to the last limit; no rows, 0. Not rounded.
    static double SingleRate(const std::vector<InssBracket>& brackets, double base);

    // Every bracket the base fills completely contributes its ceiling, the
    // bracket the base ends in its rate on the part of the base above the
    // previous limit, rounded to two decimals; the sum is rounded to two
    // decimals. A base above the highest limit gives the sum of every
    // ceiling: the complete contribution at the ceiling.
    static double Progressive(const std::vector<InssBracket>& brackets, double base);

    static QString noProgressiveBracketsMessage();
};

}  // namespace calculation
