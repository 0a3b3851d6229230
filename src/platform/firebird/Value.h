#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>

namespace fb {

// One database value as the client sees it. NUMERIC/DECIMAL values are kept
// exactly as a scaled 64-bit integer (mantissa / 10^scale) so money never
// passes through binary floating point.
class Value {
public:
    enum class Type { Null, Integer, Decimal, Double, Text, Date, Time, Timestamp, Blob, Boolean };

    Value() = default;
    Value(int v) : type_(Type::Integer), int_(v) {}
    Value(qint64 v) : type_(Type::Integer), int_(v) {}
    Value(double v) : type_(Type::Double), double_(v) {}
    Value(bool v) : type_(Type::Boolean), int_(v ? 1 : 0) {}
    Value(const QString& v) : type_(Type::Text), text_(v) {}
    Value(const char* v) : type_(Type::Text), text_(QString::fromUtf8(v)) {}
    Value(const QDate& v);
    Value(const QTime& v);
    Value(const QDateTime& v);

    static Value decimal(qint64 mantissa, int scale);
    // Parses "1234.56", "-0,5" (either decimal separator) into an exact decimal.
    static Value decimalFromText(const QString& text, bool* ok = nullptr);
    static Value blob(const QByteArray& bytes, bool isText = false);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNumeric() const { return type_ == Type::Integer || type_ == Type::Decimal || type_ == Type::Double; }

    qint64 toInt() const;
    double toDouble() const;
    bool toBool() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;
    bool isTextBlob() const { return type_ == Type::Blob && textBlob_; }

    // Canonical text: "." as the decimal separator, ISO dates; for logs and SQL
    // parameters. Display formats live with the screens.
    QString toString() const;

    // Exact decimal view of a numeric value: mantissa at the given scale,
    // rounded half away from zero when digits must be dropped.
    qint64 scaledTo(int scale) const;
    qint64 mantissa() const { return int_; }
    int scale() const { return scale_; }

    // Equal types and values; numbers compare by value across Integer/Decimal.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    Type type_ = Type::Null;
    qint64 int_ = 0;      // Integer, Decimal mantissa, Boolean
    int scale_ = 0;       // Decimal digits after the point
    double double_ = 0;
    QString text_;
    QByteArray bytes_;
    bool textBlob_ = false;
    QDateTime dateTime_;  // Date, Time, Timestamp
};

// Exact rescale of a mantissa: from one number of decimals to another,
// half away from zero when digits are dropped.
qint64 rescaleDecimal(qint64 mantissa, int fromScale, int toScale);

}  // namespace fb
