#pragma once

namespace core {

// Money rounding of the calculations: x is written with two decimals (the
// value's 15 significant digits rounded half away from zero, as the pattern
// "0.00" formats it) and that text is read back.
double RoundTo2(double x);

// The same with `decimals` digits (pattern "###0." followed by that many zeros).
double RoundToDecimals(double x, int decimals);

}  // namespace core
