#pragma once

#include <QString>

#include <optional>

namespace imports {

// Amounts of imported files as whole centavos.

// A text amount with the decimal comma ("1.234,56", "1234,5", "-12"),
// whatever the machine's locale. With `thousands` the integer part may be
// grouped by "." in threes; without it a "." is refused. More than two
// decimals are rounded half away from zero. Empty or malformed: nothing.
std::optional<qint64> ParseCommaAmount(const QString& text, bool thousands);

// A number cell rounded to centavos as the amount shows with two decimals
// (15 significant digits, half away from zero): 10.005 -> 1001. Nothing
// for a value too large for NUMERIC(15,2) or not a number.
std::optional<qint64> RoundToCents(double value);

// "1234,56", "-0,50": for the audit log.
QString CentsText(qint64 cents);

}  // namespace imports
