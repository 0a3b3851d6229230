/*
 * Computes a termination's amounts from its header as plain doubles, without touching the
 * database. Calculate first sets the separation and end dates from the notice type. It then
 * derives the notice, the 13th salary, the proportional vacation and, for type 02, the salary
 * balance. Finally it lists the items as system identifiers with a quantity and an amount.
 * VacationMonths steps through month-long periods using PeriodEnd and NextMonth, and both of these
 * end in safeDate.
 */
#include "termination/TerminationCalculation.h"

#include <algorithm>

namespace termination {

namespace {

// February has 29 days in the years divisible by 4 (the rule the periods
// have always used). A period whose end day would be the 28th or later
// ends in February on its last day; earlier end days stay as they are.
int februaryDays(int year) { return year % 4 == 0 ? 29 : 28; }

// Clamps the day to the month's real length, so (2023, 4, 31) gives 30 April and every date built
// here is valid.
QDate safeDate(int year, int month, int day)
{
    const int last = QDate(year, month, 1).daysInMonth();
    return QDate(year, month, std::min(day, last));
}

}  // namespace

QDate TerminationCalculation::PeriodEnd(const QDate& start, int admissionDay)
{
    if (admissionDay == 1)
        return QDate(start.year(), start.month(), start.daysInMonth());
    int year = start.year();
    int month = start.month() + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    // The period ends the day before the admission day in the following month. Start 10 March 2024
    // with day 10 gives 9 April. Start 31 January 2023 with day 31 gives day 30 of February, which
    // is lowered to 28.
    int day = admissionDay - 1;
    if (start.month() == 2 && admissionDay == 29)
        day = 29;
    if (month == 2 && day >= 28)
        day = februaryDays(year);
    return safeDate(year, month, day);
}

QDate TerminationCalculation::NextMonth(const QDate& date)
{
    int year = date.year();
    int month = date.month() + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    int day = date.day();
    if (month == 2 && day > 28)
        day = februaryDays(year);
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11))
        day = 30;
    return safeDate(year, month, day);
}

int TerminationCalculation::ThirteenthMonths(const QDate& admission, const QDate& end)
{
    const QDate start = std::max(QDate(end.year(), 1, 1), admission);
    if (start > end)
        return 0;
    int n = end.month() - start.month() + 1;
    // Example: admission 3 May 2020, end 10 August 2024. Start is 1 January 2024, so n = 8, then 7
    // because the 10th is before the 15th.
    if (end.day() < 15)
        --n;
    if (start.day() > 15)
        --n;
    return std::max(0, n);
}

int TerminationCalculation::VacationMonths(const QDate& admission, const QDate& end)
{
    const int admissionDay = admission.day();
    QDate start = std::max(QDate(end.year(), 1, 1), admission);
    int k = 0;
    QDate periodEnd = PeriodEnd(start, admissionDay);
    // Example: admission 10 March 2024, end 20 June 2024. The periods end on 9 April, 9 May and 9
    // June, so k = 3 and start becomes 10 June. The remaining 11 days are fewer than 15, so
    // nothing is added.
    while (periodEnd < end) {
        ++k;
        start = NextMonth(start);
        periodEnd = PeriodEnd(start, admissionDay);
    }
    if (start < end && start.daysTo(end) + 1 > 14)
        ++k;
    return k;
}

TerminationResult TerminationCalculation::Calculate(const TerminationInput& in)
{
    TerminationResult r;
    const double s = in.salary;
    const QDate n = in.notice;
    const QString& type = in.noticeType;

    // Separation and end date.
    r.separation = n;
    r.end = n;
    int extraDays = 0;  // 3 days per year of service of a worked notice
    if (type == QLatin1String("01")) {
        r.end = n.addDays(30);
    } else if (type == QLatin1String("03")) {
        const QDate admitted = in.employeeAdmission.isValid() ? in.employeeAdmission : in.admission;
        const qint64 days = admitted.daysTo(n);
        // Integer division counts whole years. For 1000 days, x1 = (1030 / 365) * 3 = 6 and
        // extraDays = (1036 / 365) * 3 = 6, so the separation falls 36 days after the notice.
        const qint64 x1 = ((days + 30) / 365) * 3;
        extraDays = int(((days + x1 + 30) / 365) * 3);
        r.separation = n.addDays(30 + extraDays);
        r.end = r.separation;
    }

    // Notice.
    const double absences = in.noticeAbsences * s / 30;
    double value = s - absences;
    double days = 0;
    if (type == QLatin1String("02")) {
        r.noticeDiscount = value;
        value = 0;
    } else if (type == QLatin1String("01")) {
        days = 30 - in.noticeAbsences;
    } else if (type == QLatin1String("03")) {
        // Without the employee's notice start the notice runs from the
        // notice date, where the separation was counted from.
        const QDate start = in.employeeNoticeStart.isValid() ? in.employeeNoticeStart : n;
        days = double(start.daysTo(r.separation));
        const int x = extraDays;
        // With kind "1", seven days are removed and the days beyond the extra ones are paid at s /
        // 23; any other kind pays them at s / 30. Example: salary 3000, 6 extra days, 36 days, no
        // absences and another kind gives 6 * 100 + 30 * 100 = 3600.
        if (in.employeeNoticeKind == QLatin1String("1")) {
            days -= 7;
            value = x * s / 30 + (days - x) * s / 23 - absences;
        } else {
            value = x * s / 30 + (days - x) * s / 30 - absences;
        }
    }
    r.noticeDays = days;
    r.noticeValue = value;

    // 13th salary.
    r.thirteenthMonths = ThirteenthMonths(in.admission, r.end);
    r.thirteenthValue = r.thirteenthMonths * s / 12;

    // Proportional vacation.
    r.vacationMonths = in.admission.isValid() ? VacationMonths(in.admission, r.end) : 0;
    const double proportional = r.vacationMonths * s / 12 - in.vacationAbsences * s / 30;
    r.vacationValue = proportional;  // matured vacation: nothing computes it
    r.vacationThird = proportional > 0 ? proportional / 3 : 0;

    // Salary balance.
    if (type == QLatin1String("02")) {
        // Days are counted inclusively from the 1st of the end's month: an end on 20 May gives 20
        // days, paid at s / 30 each.
        r.balanceDays = int(QDate(r.end.year(), r.end.month(), 1).daysTo(r.end)) + 1;
        r.balanceValue = r.balanceDays * s / 30;
    }

    // The quantity adds the matured months to the proportional ones, but the amount covers only
    // the proportional part.
    const double vacationQuantity = in.maturedVacationMonths + r.vacationMonths;
    // A notice type other than 01, 02 or 03 leaves the item list empty.
    if (type == QLatin1String("02")) {
        r.items = {{kThirteenth, double(r.thirteenthMonths), r.thirteenthValue},
                   {kVacation, vacationQuantity, r.vacationValue},
                   {kVacationThird, 0, r.vacationThird},
                   {kNoticeDiscount, 0, r.noticeDiscount},
                   {kDaysWorked, double(r.balanceDays), r.balanceValue}};
    } else if (type == QLatin1String("01") || type == QLatin1String("03")) {
        r.items = {{kThirteenth, double(r.thirteenthMonths), r.thirteenthValue},
                   {kVacation, vacationQuantity, r.vacationValue},
                   {kVacationThird, 0, r.vacationThird},
                   {kNotice, r.noticeDays, r.noticeValue}};
    }
    return r;
}

}  // namespace termination
