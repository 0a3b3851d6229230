#pragma once

#include <QDate>
#include <QString>

namespace month {

// The period a payroll sheet covers by default.
struct SheetPeriod {
    QDate start;
    QDate end;

    // "01/" + competence as a date; invalid when the competence ("mm/yyyy")
    // is not a month.
    static QDate competenceStart(const QString& competence);
    // First to last day of the competence month; an advance ("A") ends on
    // the 15th. Both dates invalid when the competence is not a month.
    static SheetPeriod forCompetence(const QString& competence, const QString& order);
    // As above, starting no earlier than the admission date (a new sheet of
    // the entry screen).
    static SheetPeriod forNewSheet(const QString& competence, const QString& order, const QDate& admission);
};

}  // namespace month
