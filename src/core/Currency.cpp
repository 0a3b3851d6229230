/*
 * Converts between Currency's raw integer, which holds the value times 10000, and doubles or
 * database values, raising CalcError when a double cannot fit in 64 bits.
 */
#include "core/Currency.h"

#include "core/CalcError.h"

#include <cmath>

namespace core {

Currency Currency::fromDouble(double value)
{
    const double scaled = value * double(kScale);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9223372036854775808.0)
        throw CalcError::outOfRange();
    return Currency(qint64(std::nearbyint(scaled)));
}

Currency Currency::fromValue(const fb::Value& value)
{
    if (value.isNull())
        return Currency();
    if (value.type() == fb::Value::Type::Double)
        return fromDouble(value.toDouble());
    return Currency(value.scaledTo(4));
}

// The raw value is always at scale 4 and is rescaled for the column: raw 123456789 (12345.6789) at
// scale 2 becomes 1234568 with scale 2.
fb::Value Currency::toValue(int scale) const { return fb::Value::decimal(fb::rescaleDecimal(raw_, 4, scale), scale); }

QString Currency::toString() const { return toValue().toString(); }

}  // namespace core
