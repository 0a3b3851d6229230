#pragma once

#include <QString>

namespace core {

// Numbers as the calculations write and read them in texts: the decimal
// comma of the regional settings, no thousands separator.
namespace NumberText {

// Reads "1,5", "-3", "2,5E-3" (spaces around are allowed). Anything else,
// the empty text included, raises CalcError::notANumber.
double ToFloat(const QString& text);
bool TryToFloat(const QString& text, double* value);

// Whole number ("15", "-2"); anything else raises CalcError::notANumber.
qint64 ToInteger(const QString& text);

// The number as a fixed-point value with four decimals (times 10000), read
// exactly from its decimal digits and rounded to the nearest, ties to even.
qint64 ToFixed4(const QString& text);

// General format with up to 15 significant digits: "9,09090909090909",
// "-3", "0,0001", "1E-5", "1,5E20".
QString GeneralText(double value);

// Fixed decimals, half away from zero over the value's 15 significant
// digits, as the pattern "0.00" (decimals = 2) formats: "2000,00".
QString FixedText(double value, int decimals);

}  // namespace NumberText

}  // namespace core
