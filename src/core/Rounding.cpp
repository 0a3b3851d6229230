#include "core/Rounding.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace core {

double RoundToDecimals(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    // The decimal digits the formatter sees: 15 significant digits, so that
    // 2.675 (stored as 2.67499999...) rounds as the operator reads it.
    // to_chars/from_chars ignore the C locale, which Qt sets from the
    // environment (a decimal comma under pt_BR).
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
    const std::string text(buffer, written.ptr);
    const bool negative = text[0] == '-';
    const size_t start = negative ? 1 : 0;
    const size_t ePos = text.find('e');
    std::string digits;
    for (size_t i = start; i < ePos; ++i)
        if (text[i] != '.')
            digits += text[i];
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    // digits = d0 d1 ... d14 with value d0.d1d2... x 10^exponent.
    // Keep the digits up to 10^-decimals.
    const int keep = exponent + 1 + decimals;  // number of digits kept
    if (keep < 0)
        return 0.0;
    std::string kept = digits.substr(0, size_t(std::min<int>(keep, int(digits.size()))));
    while (int(kept.size()) < keep)
        kept += '0';
    const bool roundUp = keep < int(digits.size()) && digits[size_t(keep)] >= '5';
    if (roundUp) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9') {
            kept[size_t(i)] = '0';
            --i;
        }
        if (i >= 0)
            kept[size_t(i)] = char(kept[size_t(i)] + 1);
        else
            kept.insert(kept.begin(), '1');
    }
    if (kept.empty())
        kept = "0";
    const std::string number = (negative ? "-" : "") + kept + "e" + std::to_string(-decimals);
    double result = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), result);
    return result == 0.0 ? 0.0 : result;
}

double RoundTo2(double x) { return RoundToDecimals(x, 2); }

}  // namespace core
