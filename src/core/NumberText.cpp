/*
 * Converts between number texts with a decimal comma and numeric values. split parses the sign,
 * ASCII digits, one comma and an optional exponent. TryToFloat rebuilds those parts as C-locale
 * text for QLocale to convert, while ToFixed4 works on the digit string itself to get an exact
 * four-decimal integer. GeneralText and FixedText go the other way and build comma texts from a
 * double.
 */
#include "core/NumberText.h"

#include "core/CalcError.h"
#include "core/Rounding.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace core::NumberText {

namespace {

using UInt128 = unsigned __int128;
// Largest magnitude ToFixed4 accepts; the 128-bit accumulator can pass it by one digit before the
// check throws.
constexpr UInt128 kMaxMagnitude = UInt128(std::numeric_limits<qint64>::max());

// The parts of a number text: sign, digits, the number of those digits that
// stand before the decimal comma, and the exponent. False when the text is
// not a number.
struct DecimalParts {
    bool negative = false;
    QString digits;
    int integerDigits = 0;
    int exponent = 0;
};

bool split(const QString& text, DecimalParts* parts)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        parts->negative = t[i] == u'-';
        ++i;
    }
    bool comma = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        // Only ASCII digits count, and a second comma or any other character ends the number part.
        if (c.isDigit() && c.unicode() < 128) {
            parts->digits += c;
            if (!comma)
                ++parts->integerDigits;
        } else if (c == u',' && !comma) {
            comma = true;
        } else {
            break;
        }
    }
    // Texts such as "," or "-" alone have no digits and are rejected.
    if (parts->digits.isEmpty())
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            negativeExponent = t[i] == u'-';
            ++i;
        }
        const qsizetype start = i;
        int exponent = 0;
        for (; i < n && t[i].isDigit() && t[i].unicode() < 128; ++i) {
            exponent = exponent * 10 + (t[i].unicode() - '0');
            // The exponent is capped at 4000, which also keeps the int from overflowing.
            if (exponent > 4000)
                return false;
        }
        if (i == start)
            return false;
        parts->exponent = negativeExponent ? -exponent : exponent;
    }
    // Trailing characters make the text invalid: "1.5" stops at the '.' and fails.
    return i == n;
}

}  // namespace

bool TryToFloat(const QString& text, double* value)
{
    DecimalParts parts;
    if (!split(text, &parts))
        return false;
    // "-2,5E-3" has digits "25" with one integer digit and becomes "-2.5e-3"; ",5" becomes "0.5".
    QString canonical = parts.negative ? QStringLiteral("-") : QString();
    canonical += parts.digits.left(parts.integerDigits);
    if (parts.integerDigits == 0)
        canonical += u'0';
    if (parts.digits.size() > parts.integerDigits)
        canonical += u'.' + parts.digits.mid(parts.integerDigits);
    if (parts.exponent != 0)
        canonical += u'e' + QString::number(parts.exponent);
    bool ok = false;
    const double result = QLocale::c().toDouble(canonical, &ok);
    if (!ok || !std::isfinite(result))
        return false;
    *value = result == 0.0 ? 0.0 : result;
    return true;
}

double ToFloat(const QString& text)
{
    double value = 0;
    if (!TryToFloat(text, &value))
        throw CalcError::notANumber(text);
    return value;
}

qint64 ToInteger(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw CalcError::notANumber(text);
    return value;
}

qint64 ToFixed4(const QString& text)
{
    DecimalParts parts;
    if (!split(text, &parts))
        throw CalcError::notANumber(text);
    // Position of the decimal point inside the digits once the exponent is
    // applied; the integer part and the first four decimals are kept.
    const int point = parts.integerDigits + parts.exponent;
    QString digits = parts.digits;
    int shift = 0;
    // For "5E-6" the point is -5, so five zeros are prepended and the point moves to 0, giving
    // kept "0000" and dropped "05".
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        shift = -point;
    }
    // For "1,23456" the point is 1, kept is "12345" and dropped is "6", which rounds up to 12346.
    const int keptCount = point + shift + 4;
    while (digits.size() < keptCount)
        digits += u'0';
    const QString kept = digits.left(keptCount);
    const QString dropped = digits.mid(keptCount);

    UInt128 magnitude = 0;
    for (const QChar c : kept) {
        magnitude = magnitude * 10 + unsigned(c.unicode() - '0');
        if (magnitude > kMaxMagnitude)
            throw CalcError::outOfRange();
    }
    bool up = false;
    if (!dropped.isEmpty()) {
        const int first = dropped[0].unicode() - '0';
        bool restNonZero = false;
        for (qsizetype i = 1; i < dropped.size(); ++i)
            restNonZero = restNonZero || dropped[i] != u'0';
        // Ties go to even: "0,00005" keeps 0 and "0,00015" rounds to 2.
        up = first > 5 || (first == 5 && (restNonZero || (magnitude % 2) == 1));
    }
    if (up)
        ++magnitude;
    // Rounding up can push the magnitude one past the limit, so it is checked again.
    if (magnitude > kMaxMagnitude)
        throw CalcError::outOfRange();
    const qint64 value = qint64(magnitude);
    return parts.negative ? -value : value;
}

QString GeneralText(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return value == 0.0 ? QStringLiteral("0") : QString::number(value);
    // 15 significant digits: d.dddddddddddddde+XX
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(ePos).remove(u'.');
    const int exponent10 = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    // Value = 0.digits x 10^pointExponent.
    const int pointExponent = exponent10 + 1;
    QString out;
    // For example, 1e-5 has pointExponent -4 and prints "1E-5", 1.5e20 has 21 and prints "1,5E20",
    // and 0.0001 has -3 and prints "0,0001".
    if (pointExponent > 15 || pointExponent < -3) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += u',' + digits.mid(1);
        out += u'E' + QString::number(exponent10);
    } else if (pointExponent <= 0) {
        out = QStringLiteral("0,") + QString(-pointExponent, u'0') + digits;
    } else {
        QString integer = digits.left(pointExponent);
        // 2000 leaves digits "2" with pointExponent 4, which is padded to "2000".
        while (integer.size() < pointExponent)
            integer += u'0';
        out = integer;
        if (digits.size() > pointExponent)
            out += u',' + digits.mid(pointExponent);
    }
    return value < 0 ? u'-' + out : out;
}

QString FixedText(double value, int decimals)
{
    const double rounded = RoundToDecimals(value, decimals);
    // Turns a negative zero produced by rounding into plain zero before formatting.
    QString text = QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
    return text.replace(u'.', u',');
}

}  // namespace core::NumberText
