/*
 * Small text and date helpers: a whole-year age, greedy word wrapping, repetition, digit filtering
 * and a typed comma list turned into quoted SQL literals.
 */
#include "calculation/TextRoutines.h"

namespace calculation {

int AgeInYears(const QDate& date, const QDate& today)
{
    if (!date.isValid() || !today.isValid())
        return 0;
    int years = today.year() - date.year();
    // One year is dropped while today's month and day still fall before the date's, e.g. month 5
    // day 10 against today's month 5 day 9.
    if (today.month() < date.month() || (today.month() == date.month() && today.day() < date.day()))
        --years;
    return years;
}

QStringList WrapText(const QString& text, int width)
{
    QStringList lines;
    // A width of 0 or less gives the whole text as one line, or no line at all for empty text.
    if (width <= 0) {
        if (!text.isEmpty())
            lines << text;
        return lines;
    }
    QString rest = text;
    while (rest.size() > width) {
        qsizetype cut = width;
        // Width 4 on "ab cd ef": character 4 is 'c' and the last space in "ab c" is at 2, so the
        // line is "ab " with its trailing space kept.
        if (rest[width] != u' ') {
            const qsizetype space = rest.left(width).lastIndexOf(u' ');
            if (space >= 0)
                cut = space + 1;
        }
        lines << rest.left(cut);
        rest.remove(0, cut);
        if (rest.startsWith(u' '))
            rest.remove(0, 1);
    }
    if (!rest.isEmpty())
        lines << rest;
    return lines;
}

QString RepeatText(const QString& text, int count) { return count > 0 ? text.repeated(count) : QString(); }

QString DigitsOnly(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

QString QuotedList(const QString& text)
{
    QStringList quoted;
    for (const QString& item : text.split(u',')) {
        QString value = item.trimmed();
        value.replace(u'\'', QStringLiteral("''"));
        quoted << u'\'' + value + u'\'';
    }
    return quoted.join(QStringLiteral(", "));
}

}  // namespace calculation
