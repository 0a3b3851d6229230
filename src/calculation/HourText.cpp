/*
 * Converts hours written as h.mm to decimal hours, and whole seconds to and from signed
 * "hhh:mm:ss" text.
 */
#include "calculation/HourText.h"

#include "core/CalcError.h"

#include <QStringList>

#include <cmath>

namespace calculation {

double HoursToDecimalRounded(double hours)
{
    const double whole = std::trunc(hours);
    // The fraction times 100 may come out slightly off a whole number in double; nearbyint brings
    // 1.30 to 30 minutes, so 1 + 30/60 = 1.5.
    const double minutes = std::nearbyint((hours - whole) * 100);
    return whole + minutes / 60;
}

double HoursToDecimal(double hours)
{
    const double whole = std::trunc(hours);
    const double fraction = hours - whole;
    return (whole * 60 + fraction * 100) / 60;
}

QString SecondsToText(qint64 seconds)
{
    // The sign is handled apart so hours, minutes and seconds print without their own minus.
    const qint64 absolute = seconds < 0 ? -seconds : seconds;
    const qint64 hours = absolute / 3600;
    const qint64 minutes = (absolute % 3600) / 60;
    const qint64 rest = absolute % 60;
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(hours, 3, 10, QChar(u'0'))
                             .arg(minutes, 2, 10, QChar(u'0'))
                             .arg(rest, 2, 10, QChar(u'0'));
    return seconds < 0 ? u'-' + text : text;
}

qint64 TextToSeconds(const QString& text)
{
    QString t = text.trimmed();
    const bool negative = t.startsWith(u'-');
    if (negative)
        t.remove(0, 1);
    const QStringList parts = t.split(u':');
    qint64 factors[3] = {3600, 60, 1};
    qint64 total = 0;
    // Only the first three parts are read, each checked before the part count: "1:30" gives 3600 +
    // 1800 = 5400, and a lone "2" is 2 hours.
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty())
            continue;
        bool ok = false;
        const qint64 value = part.toLongLong(&ok);
        if (!ok || value < 0)
            throw core::CalcError::notANumber(text);
        total += value * factors[i];
    }
    if (parts.size() > 3)
        throw core::CalcError::notANumber(text);
    return negative ? -total : total;
}

}  // namespace calculation
