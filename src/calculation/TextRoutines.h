#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace calculation {

// Whole years from the date to today (one less before this year's
// anniversary).
int AgeInYears(const QDate& date, const QDate& today = QDate::currentDate());

// Lines of at most `width` characters, broken after the last space inside
// the width when the width would split a word; a longer word is cut hard; a
// space right after a cut is dropped.
QStringList WrapText(const QString& text, int width);

QString RepeatText(const QString& text, int count);

// Only the characters 0 to 9.
QString DigitsOnly(const QString& text);

// A typed comma-separated list as SQL literals for an "in (...)" condition:
// "1, 2,3" -> "'1', '2', '3'". Items are trimmed and a quote inside an item
// is doubled, so the text can never leave its literal.
QString QuotedList(const QString& text);

}  // namespace calculation
