/*
 * Implements fb::Value conversions: constructors and factories set a type tag plus the one field
 * that type uses, and each accessor switches on the tag, parsing text through decimalFromText
 * where a number is wanted. Exact decimals stay in integer arithmetic through rescaleDecimal, and
 * equality compares Integer and Decimal by value at a common scale.
 */
#include "platform/firebird/Value.h"

#include <cmath>
#include <stdexcept>

namespace fb {

namespace {

// 10^n by repeated multiplication; n of zero or less gives 1.
qint64 powerOfTen(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

}  // namespace

// Growing the scale multiplies; shrinking divides and rounds half away from zero, e.g. 12345 from
// scale 3 to 1: divisor 100, quotient 123, remainder 45, 90 < 100 so 123; 12350 gives remainder
// 50, 100 >= 100, so 124, and -12350 gives -124.
qint64 rescaleDecimal(qint64 mantissa, int fromScale, int toScale)
{
    if (toScale >= fromScale)
        return mantissa * powerOfTen(toScale - fromScale);
    const qint64 divisor = powerOfTen(fromScale - toScale);
    qint64 quotient = mantissa / divisor;
    const qint64 remainder = mantissa % divisor;
    // Division truncates toward zero and the remainder keeps the mantissa's sign, so twice the
    // absolute remainder decides the half and the step follows the sign.
    if (2 * std::abs(remainder) >= divisor)
        quotient += mantissa < 0 ? -1 : 1;
    return quotient;
}

Value::Value(const QDate& v)
{
    // An invalid date, time or timestamp leaves the value Null.
    if (!v.isValid())
        return;
    type_ = Type::Date;
    dateTime_ = QDateTime(v, QTime(0, 0));
}

Value::Value(const QTime& v)
{
    if (!v.isValid())
        return;
    type_ = Type::Time;
    // Times are kept on the fixed day 1899-12-30; toTime reads only the time part.
    dateTime_ = QDateTime(QDate(1899, 12, 30), v);
}

Value::Value(const QDateTime& v)
{
    if (!v.isValid())
        return;
    type_ = Type::Timestamp;
    dateTime_ = v;
}

Value Value::decimal(qint64 mantissa, int scale)
{
    Value v;
    v.type_ = Type::Decimal;
    v.int_ = mantissa;
    v.scale_ = scale;
    return v;
}

// Sign first, then digits with at most one '.' or ','; each digit after the separator raises the
// scale, so "-12,50" gives mantissa -1250 at scale 2. Any other character makes it invalid and
// returns Null.
Value Value::decimalFromText(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    qint64 mantissa = 0;
    int scale = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    bool valid = !t.isEmpty();
    for (QChar c : t) {
        if (c.isDigit()) {
            // Checked before multiplying, so mantissa * 10 + digit always stays within qint64; a
            // longer number is rejected.
            if (mantissa > (std::numeric_limits<qint64>::max() - 9) / 10) {
                valid = false;
                break;
            }
            mantissa = mantissa * 10 + c.digitValue();
            seenDigit = true;
            if (seenPoint)
                ++scale;
        } else if ((c == u'.' || c == u',') && !seenPoint) {
            seenPoint = true;
        } else {
            valid = false;
            break;
        }
    }
    // A lone separator such as "." passes the loop without a digit and is rejected here.
    valid = valid && seenDigit;
    if (ok)
        *ok = valid;
    if (!valid)
        return Value();
    return decimal(negative ? -mantissa : mantissa, scale);
}

Value Value::blob(const QByteArray& bytes, bool isText)
{
    Value v;
    v.type_ = Type::Blob;
    v.bytes_ = bytes;
    v.textBlob_ = isText;
    return v;
}

// Decimal rounds half away from zero (2.5 gives 3), Double uses llround, text and blobs are parsed
// as exact decimals, Null gives 0; Date, Time and Timestamp throw.
qint64 Value::toInt() const
{
    switch (type_) {
    case Type::Integer:
    case Type::Boolean:
        return int_;
    case Type::Decimal:
        return rescaleDecimal(int_, scale_, 0);
    case Type::Double:
        return std::llround(double_);
    case Type::Text:
    case Type::Blob: {
        bool ok = false;
        const Value d = decimalFromText(toString(), &ok);
        if (!ok)
            throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(toString()).toStdString());
        return d.toInt();
    }
    case Type::Null:
        return 0;
    default:
        throw std::runtime_error("valor não numérico");
    }
}

double Value::toDouble() const
{
    switch (type_) {
    case Type::Integer:
    case Type::Boolean:
        return double(int_);
    case Type::Decimal:
        return double(int_) / double(powerOfTen(scale_));
    case Type::Double:
        return double_;
    case Type::Null:
        return 0.0;
    case Type::Text:
    case Type::Blob: {
        bool ok = false;
        // Text accepts ',' as the decimal separator by replacing it with '.'.
        const double d = toString().trimmed().replace(u',', u'.').toDouble(&ok);
        if (!ok)
            throw std::runtime_error(QStringLiteral("'%1' não é um valor numérico válido").arg(toString()).toStdString());
        return d;
    }
    default:
        throw std::runtime_error("valor não numérico");
    }
}

bool Value::toBool() const
{
    if (type_ == Type::Text)
        return text_ == QLatin1String("S") || text_ == QLatin1String("1") || text_.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return !isNull() && toDouble() != 0.0;
}

QDate Value::toDate() const
{
    if (type_ == Type::Date || type_ == Type::Timestamp)
        return dateTime_.date();
    // Text is read as an ISO date; unparsable text gives an invalid QDate.
    if (type_ == Type::Text)
        return QDate::fromString(text_, Qt::ISODate);
    return QDate();
}

QTime Value::toTime() const
{
    if (type_ == Type::Time || type_ == Type::Timestamp)
        return dateTime_.time();
    return QTime();
}

QDateTime Value::toDateTime() const
{
    if (type_ == Type::Date || type_ == Type::Timestamp || type_ == Type::Time)
        return dateTime_;
    if (type_ == Type::Text)
        return QDateTime::fromString(text_, Qt::ISODate);
    return QDateTime();
}

QByteArray Value::toBytes() const
{
    if (type_ == Type::Blob)
        return bytes_;
    return toString().toUtf8();
}

QString Value::toString() const
{
    switch (type_) {
    case Type::Null:
        return QString();
    case Type::Integer:
        return QString::number(int_);
    case Type::Boolean:
        return int_ ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Decimal: {
        if (scale_ == 0)
            return QString::number(int_);
        const qint64 p = powerOfTen(scale_);
        // The magnitude is formed as -(int_ + 1) + 1 in unsigned arithmetic so negating the most
        // negative qint64 cannot overflow; e.g. mantissa -5 at scale 2: integer part 0, fraction
        // "05", giving "-0.05".
        const quint64 absolute = int_ < 0 ? quint64(-(int_ + 1)) + 1 : quint64(int_);
        QString text = QString::number(absolute / quint64(p)) + u'.'
            + QString::number(absolute % quint64(p)).rightJustified(scale_, u'0');
        return int_ < 0 ? u'-' + text : text;
    }
    case Type::Double:
        // 17 significant digits, so reading the text back yields the same double.
        return QString::number(double_, 'g', 17);
    case Type::Text:
        return text_;
    case Type::Date:
        return dateTime_.date().toString(Qt::ISODate);
    case Type::Time:
        return dateTime_.time().toString(QStringLiteral("HH:mm:ss.zzz"));
    case Type::Timestamp:
        return dateTime_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case Type::Blob:
        return QString::fromUtf8(bytes_);
    }
    return QString();
}

// Integers and Booleans count as scale 0 and Double is multiplied by 10^scale then rounded; every
// other type is parsed from its toString text, which throws unless it is a decimal.
qint64 Value::scaledTo(int scale) const
{
    switch (type_) {
    case Type::Integer:
    case Type::Boolean:
        return rescaleDecimal(int_, 0, scale);
    case Type::Decimal:
        return rescaleDecimal(int_, scale_, scale);
    case Type::Double:
        return std::llround(double_ * double(powerOfTen(scale)));
    case Type::Null:
        return 0;
    default: {
        bool ok = false;
        const Value d = decimalFromText(toString(), &ok);
        if (!ok)
            throw std::runtime_error(QStringLiteral("'%1' não é um valor numérico válido").arg(toString()).toStdString());
        return d.scaledTo(scale);
    }
    }
}

bool Value::operator==(const Value& other) const
{
    // Integer and Decimal compare at the larger scale, so Value(2) equals decimal(200, 2): both
    // become 200 at scale 2.
    const bool exactNumbers = [](Type t) { return t == Type::Integer || t == Type::Decimal; }(type_)
        && (other.type_ == Type::Integer || other.type_ == Type::Decimal);
    if (exactNumbers) {
        const int scale = std::max(scale_, other.scale_);
        return scaledTo(scale) == other.scaledTo(scale);
    }
    // Otherwise the types must match: Integer 1 and Double 1.0 are unequal.
    if (type_ != other.type_)
        return false;
    switch (type_) {
    case Type::Null:
        return true;
    case Type::Double:
        return double_ == other.double_;
    case Type::Text:
        return text_ == other.text_;
    case Type::Boolean:
        return int_ == other.int_;
    case Type::Blob:
        return bytes_ == other.bytes_;
    default:
        // Date, Time and Timestamp compare the whole stored QDateTime.
        return dateTime_ == other.dateTime_;
    }
}

}  // namespace fb
