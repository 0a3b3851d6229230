/*
 * Converts typed hour, time-of-day and competence texts into checked numbers, prices overtime from
 * a salary, and builds SQL "in" lists with bound parameters for the overtime searches. A bad entry
 * raises payroll::RuleError carrying the caller's field name, so the screen can put the cursor
 * back on that field. Hour quantities travel as whole seconds; times of day travel as minutes
 * since midnight. The list builders add their values to the caller's fb::Params and return only
 * the clause text.
 */
#include "overtime/OvertimeMath.h"

#include "calculation/HourText.h"
#include "core/Rounding.h"
#include "payroll/RuleError.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace overtime {

namespace {

const QString kBadHours = QStringLiteral("Quantidade de horas inválida. Informe horas e minutos (os minutos vão de 00 a 59).");
const QString kBadTime = QStringLiteral("Hora inválida. Informe hora de 00 a 23 e minutos de 00 a 59.");

}  // namespace

bool IsEmptyHourText(const QString& text)
{
    // Any digit makes the text non-empty, so both the empty string and a mask like "   :  " count
    // as empty.
    for (QChar c : text)
        if (c.isDigit())
            return false;
    return true;
}

qint64 EntryTextToSeconds(const QString& text, const QString& field)
{
    // Empty boxes give 0 before the pattern runs, so a blank mask is never an error.
    if (IsEmptyHourText(text))
        return 0;
    // Up to three hour digits and two minute digits, either part possibly blank: " 12:30" gives
    // hours 12 and minutes 30 and passes "12:30:00" on; ":5" gives "0:5:00".
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{0,3})\\s*:\\s*(\\d{0,2})\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        throw payroll::RuleError(kBadHours, field);
    const int hours = m.captured(1).isEmpty() ? 0 : m.captured(1).toInt();
    const int minutes = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    // The pattern allows "99" minutes, so values from 60 to 99 are refused here.
    if (minutes > 59)
        throw payroll::RuleError(kBadHours, field);
    return calculation::TextToSeconds(QStringLiteral("%1:%2:00").arg(hours).arg(minutes));
}

QString SecondsToEntryText(qint64 seconds) { return calculation::SecondsToText(seconds).left(6); }

std::optional<int> TimeOfDayMinutes(const QString& text, const QString& field)
{
    if (IsEmptyHourText(text))
        return std::nullopt;
    // Unlike the quantity form, the hour part needs at least one digit; "7:5" gives 7 * 60 + 5 =
    // 425.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})\\s*:\\s*(\\d{0,2})\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        throw payroll::RuleError(kBadTime, field);
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    if (hours > 23 || minutes > 59)
        throw payroll::RuleError(kBadTime, field);
    return hours * 60 + minutes;
}

QString WorkedPeriodText(int startMinutes, int endMinutes)
{
    int minutes = endMinutes - startMinutes;
    // A negative span crosses midnight: start 1320 (22:00) and end 120 (02:00) give -1200 + 1440 =
    // 240, so "004:00"; equal times give "000:00".
    if (minutes < 0)
        minutes += 24 * 60;
    return QStringLiteral("0%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

double OvertimeHourRate(double salary, int percentage)
{
    // Salary 2200 at 50%: hour = 10, 10 + 50 * 10 / 100 = 15.00.
    const double hour = salary / 220;
    return core::RoundTo2(hour + percentage * hour / 100);
}

double OvertimeRecordValue(double salary, int percentage, qint64 creditSeconds, qint64 debitSeconds)
{
    const qint64 seconds = creditSeconds - debitSeconds;
    // Credit 5400 s with no debit at rate 15.00 gives 5400 * 15 / 3600 = 22.50; a larger debit
    // makes the result negative.
    return core::RoundTo2(double(seconds) * OvertimeHourRate(salary, percentage) / 3600);
}

qint64 BalanceQuantityHundredths(qint64 seconds)
{
    // Leftover seconds are dropped by integer division; -5400 gives -90 minutes and so -130,
    // keeping the sign.
    const qint64 minutes = seconds / 60;
    return (minutes / 60) * 100 + minutes % 60;
}

bool PercentageHasPayrollRate(int percentage)
{
    return percentage == 50 || percentage == 70 || percentage == 80 || percentage == 100;
}

QList<int> ParseEmployeeCodes(const QString& text, const QString& field)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,9}$"));
    QList<int> codes;
    for (const QString& piece : text.split(u',')) {
        const QString item = piece.trimmed();
        // Blank pieces are skipped, so "3, ,12" gives [3, 12] and an empty text gives an empty
        // list.
        if (item.isEmpty())
            continue;
        // At most nine digits, so toInt cannot overflow an int.
        if (!wholeNumber.match(item).hasMatch())
            throw payroll::RuleError(
                QStringLiteral("Código de funcionário inválido: \"%1\". Informe os códigos separados por vírgula.")
                    .arg(item),
                field);
        codes << item.toInt();
    }
    return codes;
}

QStringList ParseTextCodes(const QString& text)
{
    QStringList items;
    for (const QString& piece : text.split(u','))
        if (const QString item = piece.trimmed(); !item.isEmpty())
            items << item;
    return items;
}

QString BoundIntList(const QString& column, bool except, const QString& name, const QList<int>& codes,
                     fb::Params& params)
{
    QStringList names;
    for (int i = 0; i < codes.size(); ++i) {
        // Parameter names are `name` plus the index: codes [3, 12] under "FUNC" give "in (:FUNC0,
        // :FUNC1)".
        const QString param = name + QString::number(i);
        names << QLatin1Char(':') + param;
        params.set(param, codes[i]);
    }
    return QStringLiteral("%1 %2in (%3)")
        .arg(column, except ? QStringLiteral("not ") : QString(), names.join(QStringLiteral(", ")));
}

QString BoundTextList(const QString& column, bool except, const QString& name, const QStringList& codes,
                      fb::Params& params)
{
    QStringList names;
    for (int i = 0; i < codes.size(); ++i) {
        const QString param = name + QString::number(i);
        names << QStringLiteral("cast(:%1 as varchar(60))").arg(param);
        // Values are cut to 60 characters to match the varchar(60) cast in the clause.
        params.set(param, codes[i].left(60));
    }
    return QStringLiteral("%1 %2in (%3)")
        .arg(column, except ? QStringLiteral("not ") : QString(), names.join(QStringLiteral(", ")));
}

bool IsValidCompetence(const QString& competence)
{
    static const QRegularExpression form(QStringLiteral("^\\d{2}/\\d{4}$"));
    // Shape check first; "13/2024" passes it but "01/13/2024" is no valid date, so it fails, while
    // "02/2024" passes.
    if (!form.match(competence.trimmed()).hasMatch())
        return false;
    return QDate::fromString(QStringLiteral("01/") + competence.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid();
}

}  // namespace overtime
