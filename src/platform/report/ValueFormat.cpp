/*
 * Turns database values into report text with Brazilian separators. `text` gives each value type a
 * default form, and `formatFloat` and `formatDateTime` apply numeric and date patterns. `display`
 * chooses among them by the format string and the value's type. Numbers come out with "." grouping
 * thousands and "," for decimals, and integers and exact decimals get their digits from a scaled
 * integer rather than a rounded double. `formatDateTime` reads the pattern token by token and
 * remembers whether the last token was an hour, so that "m" can mean minutes.
 */
#include "platform/report/ValueFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace report::ValueFormat {

namespace {

// Puts a dot before each digit whose count of remaining digits is a multiple of three, except the
// first digit: "1234567" gets dots at i=1 (6 left) and i=4 (3 left), giving "1.234.567". It
// expects bare digits with no sign.
QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return out;
}

bool isDateType(const fb::Value& v)
{
    return v.type() == fb::Value::Type::Date || v.type() == fb::Value::Type::Timestamp;
}

}  // namespace

QString monthName(int month)
{
    static const char* names[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                  "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    // Any month outside 1..12 gives an empty string.
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(names[month - 1]);
}

QString text(const fb::Value& value)
{
    switch (value.type()) {
    case fb::Value::Type::Null:
        return QString();
    case fb::Value::Type::Integer:
        return QString::number(value.toInt());
    case fb::Value::Type::Decimal: {
        // The decimal's own string keeps its own decimals; only the point becomes a comma.
        QString s = value.toString();
        s.replace(u'.', u',');
        return s;
    }
    case fb::Value::Type::Double: {
        // Ten fixed decimals, then trailing zeros and a bare point are trimmed when a point is
        // present, so 2.5 gives "2,5" and 3.0 gives "3".
        QString s = QString::number(value.toDouble(), 'f', 10);
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
        s.replace(u'.', u',');
        // A tiny negative that trims down to "-0" is shown as "0".
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    case fb::Value::Type::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case fb::Value::Type::Timestamp: {
        const QDateTime dt = value.toDateTime();
        // Timestamps at exactly midnight show as the date alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case fb::Value::Type::Time:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case fb::Value::Type::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QString formatFloat(const QString& pattern, const fb::Value& value)
{
    QString body = pattern;
    QString suffix;
    QString prefix;
    // Literal text around the number part stays as it is.
    qsizetype start = 0;
    // The body starts at the first '#', '0', ',' or '.' and ends after the last one; everything
    // outside is copied unchanged.
    while (start < body.size() && !QStringLiteral("#0,.").contains(body[start]))
        ++start;
    qsizetype end = body.size();
    while (end > start && !QStringLiteral("#0,.").contains(body[end - 1]))
        --end;
    prefix = body.left(start);
    suffix = body.mid(end);
    body = body.mid(start, end - start);

    const qsizetype dot = body.indexOf(u'.');
    const QString intPart = dot >= 0 ? body.left(dot) : body;
    const QString decPart = dot >= 0 ? body.mid(dot + 1) : QString();
    int decimals = 0;
    // Both '0' and '#' after the point count as decimal places; the '#' ones are trimmed later
    // when they are zero.
    for (QChar c : decPart)
        if (c == u'0' || c == u'#')
            ++decimals;
    // Any comma in the integer part turns grouping on, and only its zeros set the minimum digit
    // count: "#,##0" means grouping with one digit.
    const bool grouping = intPart.contains(u',');
    const int minIntDigits = int(intPart.count(u'0'));

    double number = value.isNull() ? 0.0 : value.toDouble();
    // Exact decimals are rounded exactly.
    QString digits;
    bool negative = false;
    // Integers and decimals take their digits from value.scaledTo(decimals) as a qint64; other
    // types (null as 0.0) round |number|·10^decimals with std::round.
    if (value.type() == fb::Value::Type::Decimal || value.type() == fb::Value::Type::Integer) {
        const qint64 m = value.scaledTo(decimals);
        negative = m < 0;
        QString abs = QString::number(negative ? -m : m);
        // Pads so at least one integer digit precedes the decimals: with 2 decimals "5" becomes
        // "005", read as "0" and "05".
        if (abs.size() <= decimals)
            abs = QString(decimals - abs.size() + 1, u'0') + abs;
        digits = abs;
    } else {
        negative = number < 0;
        const double rounded = std::round(std::fabs(number) * std::pow(10.0, decimals));
        QString abs = QString::number(rounded, 'f', 0);
        if (abs.size() <= decimals)
            abs = QString(decimals - abs.size() + 1, u'0') + abs;
        digits = abs;
    }
    QString intDigits = digits.left(digits.size() - decimals);
    QString decDigits = digits.right(decimals);
    // Optional decimals ("#") drop trailing zeros.
    const int required = int(decPart.count(u'0'));
    // Only zeros beyond the required '0' places are chopped: "0.0#" with 2.50 gives "2,5", while
    // "0.00" keeps "2,50".
    while (decDigits.size() > required && decDigits.endsWith(u'0'))
        decDigits.chop(1);
    // Leading zeros are stripped, then restored up to the minimum: "#.00" with 0.5 leaves the
    // integer part empty and gives ",50".
    intDigits.remove(QRegularExpression(QStringLiteral("^0+")));
    if (intDigits.size() < minIntDigits)
        intDigits = QString(minIntDigits - intDigits.size(), u'0') + intDigits;
    if (grouping)
        intDigits = groupThousands(intDigits);
    QString out = intDigits;
    if (!decDigits.isEmpty())
        out += u',' + decDigits;
    // When both parts are empty the result falls back to "0".
    if (out.isEmpty())
        out = QStringLiteral("0");
    // The sign is dropped when every shown digit is zero: -0.001 with "0.00" rounds to "0,00", not
    // "-0,00".
    const bool isZero = !out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (negative && !isZero)
        out.prepend(u'-');
    return prefix + out + suffix;
}

// Each letter run, in any case, is measured by `run` and replaced by its field, and other
// characters are copied as they are. Example: day 5, month 3, 14:07 with "d/m hh:mm" gives "5/3
// 14:07", because "mm" follows the hour across ':'.
QString formatDateTime(const QString& pattern, const QDateTime& value)
{
    // An invalid date-time gives an empty string.
    if (!value.isValid())
        return QString();
    QString out;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    // `run` only measures the run starting at i; each branch advances i by the length afterwards.
    auto run = [&](QChar c) {
        qsizetype j = i;
        while (j < n && pattern[j].toLower() == c)
            ++j;
        return int(j - i);
    };
    bool lastWasHour = false;
    while (i < n) {
        const QChar c = pattern[i].toLower();
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // pattern.
        if (pattern[i] == u'\'' || pattern[i] == u'"') {
            const QChar q = pattern[i];
            qsizetype j = pattern.indexOf(q, i + 1);
            if (j < 0)
                j = n;
            out += pattern.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        int len = 0;
        if (c == u'd') {
            len = run(c);
            out += len >= 2 ? value.toString(QStringLiteral("dd")) : QString::number(value.date().day());
        } else if (c == u'm') {
            // Outside the minutes case, four or more m's give the full month name, three its first
            // three letters, and one or two the month number.
            len = run(c);
            if (lastWasHour && len <= 2)  // minutes after hours, as Delphi reads "hh:mm"
                out += len == 2 ? value.toString(QStringLiteral("mm")) : QString::number(value.time().minute());
            else if (len >= 4)
                out += monthName(value.date().month());
            else if (len == 3)
                out += monthName(value.date().month()).left(3);
            else
                out += len == 2 ? value.toString(QStringLiteral("MM")) : QString::number(value.date().month());
        } else if (c == u'y') {
            len = run(c);
            // One or two y's give two digits; three or more give four.
            out += len <= 2 ? value.toString(QStringLiteral("yy")) : value.toString(QStringLiteral("yyyy"));
        } else if (c == u'h') {
            len = run(c);
            out += len >= 2 ? value.toString(QStringLiteral("hh")) : QString::number(value.time().hour());
            // The hour branch skips the reset below, so lastWasHour reaches the next token.
            lastWasHour = true;
            i += len;
            continue;
        } else if (c == u'n') {
            len = run(c);
            out += len >= 2 ? value.toString(QStringLiteral("mm")) : QString::number(value.time().minute());
        } else if (c == u's') {
            len = run(c);
            out += len >= 2 ? value.toString(QStringLiteral("ss")) : QString::number(value.time().second());
        } else {
            out += pattern[i];
            len = 1;
            // A ':' keeps lastWasHour set so "hh:mm" reads minutes; any other literal clears it.
            if (pattern[i] != u':')
                lastWasHour = false;
            i += len;
            continue;
        }
        lastWasHour = false;
        i += len;
    }
    return out;
}

// An empty format or a null value gives the default text. "money", in any case and with
// surrounding spaces ignored, formats numbers as "###,###,##0.00": 1234567.891 gives
// "1.234.567,89". Other formats go to the numeric or the date formatter by value type, and
// anything else keeps its default text.
QString display(const fb::Value& value, const QString& format)
{
    if (format.isEmpty() || value.isNull())
        return text(value);
    const QString f = format.trimmed();
    if (f.compare(QLatin1String("money"), Qt::CaseInsensitive) == 0)
        return value.isNumeric() ? formatFloat(QStringLiteral("###,###,##0.00"), value) : text(value);
    if (value.isNumeric())
        return formatFloat(f, value);
    if (isDateType(value))
        return formatDateTime(f, value.toDateTime());
    return text(value);
}

}  // namespace report::ValueFormat
