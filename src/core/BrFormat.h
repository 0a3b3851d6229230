#pragma once

#include "platform/firebird/Value.h"

#include <QDate>
#include <QString>

namespace core {

// The Brazilian regional formats used everywhere on screen and in texts:
// decimal comma, "." for thousands, dates "dd/mm/yyyy".
namespace BrFormat {

// A value as the data layer shows it as text: numbers with the decimal comma
// and no trailing zeros ("1500", "12,5"), dates "dd/mm/yyyy", timestamps with
// "hh:mm:ss" when the time is not midnight, null as the empty text.
QString valueText(const fb::Value& value);

// "###,###,###,##0.00": 1234567.8 -> "1.234.567,80".
QString money(const fb::Value& value);
QString money(double value);

// Number with the decimal comma and the given decimals, no thousands.
QString number(double value, int decimals);

QString date(const QDate& date);
QDate parseDate(const QString& text);  // "dd/mm/yyyy"; invalid when it is not a date

// Text with the decimal comma (or point) to double; ok=false when not a number.
double parseNumber(const QString& text, bool* ok = nullptr);

}  // namespace BrFormat

}  // namespace core
