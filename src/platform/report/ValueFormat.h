#pragma once

#include "platform/firebird/Value.h"

#include <QDateTime>
#include <QString>

namespace report {

// Text forms of values in reports, with the Brazilian separators.
namespace ValueFormat {

// Default text: exact decimals with their own decimals and the decimal
// comma ("1500,50"), whole numbers plainly, dates "dd/mm/yyyy" (with
// "hh:mm:ss" when the time is not midnight), null as "".
QString text(const fb::Value& value);

// A number in a Delphi-style numeric pattern ("#,##0.00", "0.00",
// "###,###,##0", "##0.00%"): "," groups thousands, the zeros after "."
// give the decimals, output with "." for thousands and "," for decimals.
QString formatFloat(const QString& pattern, const fb::Value& value);

// A date in a Delphi-style pattern: d, dd, m, mm, mmm, mmmm (Portuguese
// month names), yy, yyyy, h, hh, n, nn, s, ss; text in quotes kept.
QString formatDateTime(const QString& pattern, const QDateTime& value);

// Applies a text object's display format: "money" (= "###,###,##0.00"),
// a numeric pattern for numbers, a date pattern for dates; other values
// keep their default text.
QString display(const fb::Value& value, const QString& format);

QString monthName(int month);  // "janeiro" .. "dezembro"

}  // namespace ValueFormat

}  // namespace report
