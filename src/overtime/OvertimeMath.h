#pragma once

#include "platform/firebird/Params.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace overtime {

// Hour arithmetic shared by the overtime screens. Hours are whole seconds;
// the screens type whole minutes.

// An entry box text "HHH:MM" (blanks allowed, "   :  " is empty) to
// seconds. Empty gives 0. Minutes above 59 or a text that is not a quantity
// of hours raise payroll::RuleError with `field`.
qint64 EntryTextToSeconds(const QString& text, const QString& field = QString());
// True when the entry box holds no digit.
bool IsEmptyHourText(const QString& text);
// Seconds as an entry box text: the first six characters of SecondsToText.
QString SecondsToEntryText(qint64 seconds);

// A time of day "HH:MM" to minutes since midnight; nothing when the box is
// empty. Hours above 23 or minutes above 59 raise payroll::RuleError.
std::optional<int> TimeOfDayMinutes(const QString& text, const QString& field = QString());

// The hours worked from `start` to `end` (times of day) as an entry text
// "0hh:mm"; an end before the start crosses midnight (22:00 to 02:00 is
// "004:00").
QString WorkedPeriodText(int startMinutes, int endMinutes);

// The overtime hour rate of a salary: RoundTo2(S / 220 + P x (S / 220) / 100).
double OvertimeHourRate(double salary, int percentage);
// Money value of a record: (credit - debit) seconds at the hour rate,
// rounded to two decimals; a debit gives a negative value.
double OvertimeRecordValue(double salary, int percentage, qint64 creditSeconds, qint64 debitSeconds);

// Payroll quantity of a balance in hours-and-minutes notation, built from
// whole minutes: 5400 seconds give 130 (1.30) in hundredths.
qint64 BalanceQuantityHundredths(qint64 seconds);

// The percentages a payroll line has a rate for.
bool PercentageHasPayrollRate(int percentage);

// Employee codes typed as a comma-separated list: each a whole number, or
// payroll::RuleError with `field`.
QList<int> ParseEmployeeCodes(const QString& text, const QString& field);
// Comma-separated table codes (functions, departments), trimmed, non-empty.
QStringList ParseTextCodes(const QString& text);

// " <column> [not ]in (:P0, :P1 ...)" with the values bound under `name`+i.
// Text codes are compared as wide texts so an overlong one matches nothing.
QString BoundIntList(const QString& column, bool except, const QString& name, const QList<int>& codes,
                     fb::Params& params);
QString BoundTextList(const QString& column, bool except, const QString& name, const QStringList& codes,
                      fb::Params& params);

// A competence "MM/YYYY" that names a real month.
bool IsValidCompetence(const QString& competence);

}  // namespace overtime
