#pragma once

#include "platform/firebird/Value.h"

#include <QString>

#include <compare>
#include <cstdint>

namespace core {

// Fixed-point money of the calculations: the value times 10000 in a 64-bit
// integer (four decimals), as calculation results and the employee's salary
// carry it.
class Currency {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(qint64 raw) { return Currency(raw); }
    static constexpr Currency fromInt(qint64 units) { return Currency(units * kScale); }
    // Nearest four-decimal value, ties to even. Infinite, undefined or
    // too large values raise CalcError.
    static Currency fromDouble(double value);
    // Exact for database decimals of up to four decimals; more are rounded
    // half away from zero. Null reads as 0.
    static Currency fromValue(const fb::Value& value);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(kScale); }
    // NUMERIC with four decimals, exactly.
    fb::Value toValue() const { return fb::Value::decimal(raw_, 4); }
    // NUMERIC with fewer decimals (half away from zero), for columns such as
    // VALOR_LF (2) or QTDE_LF (5).
    fb::Value toValue(int scale) const;
    // "1234.5678" / "-0.5000": canonical text for logs and messages.
    QString toString() const;

    constexpr bool isZero() const { return raw_ == 0; }

    constexpr Currency operator-() const { return Currency(-raw_); }
    constexpr Currency operator+(Currency other) const { return Currency(raw_ + other.raw_); }
    constexpr Currency operator-(Currency other) const { return Currency(raw_ - other.raw_); }
    Currency& operator+=(Currency other)
    {
        raw_ += other.raw_;
        return *this;
    }
    Currency& operator-=(Currency other)
    {
        raw_ -= other.raw_;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(qint64 raw) : raw_(raw) {}
    qint64 raw_ = 0;
};

}  // namespace core
