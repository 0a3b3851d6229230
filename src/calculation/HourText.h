#pragma once

#include <QString>

namespace calculation {

// Hours written as h.mm (1.30 = one hour thirty) to decimal hours, the
// minutes rounded to a whole number: 1.30 gives 1.5.
double HoursToDecimalRounded(double hours);
// The same without rounding the minutes: (whole x 60 + fraction x 100) / 60.
double HoursToDecimal(double hours);

// Whole seconds as "hhh:mm:ss" (5400 -> "001:30:00"); a negative value
// carries one leading "-": -300 -> "-000:05:00", -3900 -> "-001:05:00".
QString SecondsToText(qint64 seconds);
// "hhh:mm:ss" (or "hhh:mm") to seconds; a leading "-" makes the whole value
// negative, so SecondsToText and TextToSeconds undo each other. Empty parts
// count as 0; a part that is not a number raises core::CalcError.
qint64 TextToSeconds(const QString& text);

}  // namespace calculation
