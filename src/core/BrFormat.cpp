/*
 * Formats and parses values the Brazilian way: comma as decimal separator, dots grouping thousands
 * and dates as dd/MM/yyyy.
 */
#include "core/BrFormat.h"

#include <cmath>

namespace core::BrFormat {

namespace {

QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes before each digit that has a multiple of three digits after it: "1234567"
        // gives "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return out;
}

}  // namespace

QString valueText(const fb::Value& value)
{
    switch (value.type()) {
    case fb::Value::Type::Null:
        return QString();
    case fb::Value::Type::Decimal: {
        QString text = value.toString();
        // Trailing zeros are trimmed only after a decimal point: "12.500" gives "12,5" and "3.00"
        // gives "3", while "100" stays as it is.
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text.replace(u'.', u',');
    }
    case fb::Value::Type::Double: {
        QString text = QString::number(value.toDouble(), 'g', 15);
        return text.replace(u'.', u',');
    }
    case fb::Value::Type::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case fb::Value::Type::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case fb::Value::Type::Time:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case fb::Value::Type::Timestamp: {
        const QDateTime dt = value.toDateTime();
        // A timestamp at exactly midnight is shown as the date alone.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return value.toString();
    }
}

QString money(const fb::Value& value)
{
    if (value.isNull())
        return QString();
    const qint64 cents = value.scaledTo(2);
    // The magnitude is taken as -(cents + 1) + 1 in unsigned arithmetic, so even the most negative
    // qint64 does not overflow. E.g. -123456 cents gives 123456, then "1.234,56", then
    // "-1.234,56".
    const quint64 absolute = cents < 0 ? quint64(-(cents + 1)) + 1 : quint64(cents);
    const QString text = groupThousands(QString::number(absolute / 100)) + u','
        + QString::number(absolute % 100).rightJustified(2, u'0');
    return cents < 0 ? u'-' + text : text;
}

// The double is rounded to the nearest whole cent before formatting.
QString money(double value) { return money(fb::Value::decimal(std::llround(value * 100.0), 2)); }

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals).replace(u'.', u',');
}

QString date(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QDate parseDate(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }

double parseNumber(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    // With a comma present, dots are thousands separators and are removed: "1.234,56" gives
    // 1234.56. Without one the text is read as it is, so "1.5" gives 1.5.
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    return t.toDouble(ok);
}

}  // namespace core::BrFormat
