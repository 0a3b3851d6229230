/*
 * Derives a sheet's default period from a "mm/yyyy" competence. The period runs from the month's
 * first day to its last, or to the 15th for an advance. For a new sheet it starts no earlier than
 * the admission date.
 */
#include "month/SheetPeriod.h"

#include <QRegularExpression>

namespace month {

QDate SheetPeriod::competenceStart(const QString& competence)
{
    // Takes a one- or two-digit month with surrounding spaces allowed. A month such as 13 passes
    // the pattern, but the resulting QDate is invalid.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(competence);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1);
}

SheetPeriod SheetPeriod::forCompetence(const QString& competence, const QString& order)
{
    const QDate first = competenceStart(competence);
    if (!first.isValid())
        return {};
    // Order "A" ends on the 15th. Every other order ends on daysInMonth, for example the 28th or
    // 29th in February.
    const QDate last = order.trimmed() == QLatin1String("A") ? QDate(first.year(), first.month(), 15)
                                                             : QDate(first.year(), first.month(), first.daysInMonth());
    return {first, last};
}

SheetPeriod SheetPeriod::forNewSheet(const QString& competence, const QString& order, const QDate& admission)
{
    SheetPeriod period = forCompetence(competence, order);
    // An admission on the 10th of the competence month moves the start to the 10th and leaves the
    // end unchanged.
    if (period.start.isValid() && admission.isValid() && period.start < admission)
        period.start = admission;
    return period;
}

}  // namespace month
