// The termination calculation on its own: worked examples, the aligned
// vacation periods and the month counts.

#include "core/Rounding.h"
#include "termination/TerminationCalculation.h"

#include <gtest/gtest.h>

using termination::ProposedItem;
using termination::TerminationCalculation;
using termination::TerminationInput;

namespace {

// Holds one expected proposed item. The amount is compared after RoundTo2, so the calculation may
// carry fractions of a centavo.
struct ExpectedItem {
    int systemId;
    double quantity;
    double amount;  // to the centavo
};

// Checks the sizes first and stops checking this case on a mismatch, because the loop below would
// otherwise index past the shorter list.
void expectItems(const std::vector<ProposedItem>& items, const std::vector<ExpectedItem>& expected, const char* name)
{
    ASSERT_EQ(items.size(), expected.size()) << name;
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].systemId, expected[i].systemId) << name << " item " << i;
        EXPECT_DOUBLE_EQ(items[i].quantity, expected[i].quantity) << name << " item " << i;
        EXPECT_DOUBLE_EQ(core::RoundTo2(items[i].amount), expected[i].amount) << name << " item " << i;
    }
}

}  // namespace

TEST(TerminationCalculation, WorkedExamplesToTheCentavo)
{
    struct Case {
        const char* name;
        TerminationInput input;
        QDate separation;
        QDate end;
        int thirteenth;
        int vacation;
        std::vector<ExpectedItem> items;
    };
    // employer is the base input. Each other input copies a base and changes one thing, so each
    // case isolates one notice type or adjustment.
    TerminationInput employer;
    employer.salary = 3000.00;
    employer.admission = QDate(2020, 3, 10);
    employer.notice = QDate(2024, 6, 20);
    employer.noticeType = "01";
    TerminationInput employee = employer;
    employee.noticeType = "02";
    employee.noticeAbsences = 2;
    TerminationInput worked;
    worked.salary = 3000.00;
    worked.admission = QDate(2020, 3, 1);
    worked.notice = QDate(2024, 3, 1);
    worked.noticeType = "03";
    worked.employeeAdmission = QDate(2020, 3, 1);
    worked.employeeNoticeStart = QDate(2024, 3, 1);
    worked.employeeNoticeKind = "2";
    TerminationInput workedReduced = worked;
    workedReduced.employeeNoticeKind = "1";
    // Without the employee's notice start the notice runs from the notice date.
    TerminationInput workedNoStart = worked;
    workedNoStart.employeeNoticeStart = QDate();
    TerminationInput absences = employer;
    absences.noticeAbsences = 3;
    absences.vacationAbsences = 4;
    absences.maturedVacationMonths = 12;

    // Worked numbers on a 3000 salary: 1750 is 3000 × 7 / 12, 583.33 is 1750 / 3, and 450 is 1350
    // / 3. In the worked-notice cases the separation, 2024-04-12, is 42 days after 2024-03-01, and
    // 4200 is 42 × 3000 / 30. The seven-days-off case keeps 4200 while its quantity drops to 35.
    // In the employee notice the end equals the separation, and items 7 and 10 appear in place of
    // item 8.
    const Case cases[] = {
        {"employer notice", employer, QDate(2024, 6, 20), QDate(2024, 7, 20), 7, 7,
         {{1, 7, 1750.00}, {3, 7, 1750.00}, {4, 0, 583.33}, {8, 30, 3000.00}}},
        {"employee notice", employee, QDate(2024, 6, 20), QDate(2024, 6, 20), 6, 6,
         {{1, 6, 1500.00}, {3, 6, 1500.00}, {4, 0, 500.00}, {7, 0, 2800.00}, {10, 20, 2000.00}}},
        {"worked notice", worked, QDate(2024, 4, 12), QDate(2024, 4, 12), 3, 3,
         {{1, 3, 750.00}, {3, 3, 750.00}, {4, 0, 250.00}, {8, 42, 4200.00}}},
        {"worked notice, seven days off", workedReduced, QDate(2024, 4, 12), QDate(2024, 4, 12), 3, 3,
         {{1, 3, 750.00}, {3, 3, 750.00}, {4, 0, 250.00}, {8, 35, 4200.00}}},
        {"worked notice without its start", workedNoStart, QDate(2024, 4, 12), QDate(2024, 4, 12), 3, 3,
         {{1, 3, 750.00}, {3, 3, 750.00}, {4, 0, 250.00}, {8, 42, 4200.00}}},
        {"absences and matured vacation", absences, QDate(2024, 6, 20), QDate(2024, 7, 20), 7, 7,
         {{1, 7, 1750.00}, {3, 19, 1350.00}, {4, 0, 450.00}, {8, 27, 2700.00}}},
    };
    for (const Case& c : cases) {
        const auto r = TerminationCalculation::Calculate(c.input);
        EXPECT_EQ(r.separation, c.separation) << c.name;
        EXPECT_EQ(r.end, c.end) << c.name;
        EXPECT_EQ(r.thirteenthMonths, c.thirteenth) << c.name;
        EXPECT_EQ(r.vacationMonths, c.vacation) << c.name;
        expectItems(r.items, c.items, c.name);
    }
}

// None of the codes tried here ("", "04" and a bare "1") is one of the three two-digit codes that
// produce items above. The result then has no items, and its separation falls back to the notice
// date.
TEST(TerminationCalculation, UnknownNoticeTypeProducesNoItems)
{
    TerminationInput input;
    input.salary = 3000;
    input.admission = QDate(2020, 3, 10);
    input.notice = QDate(2024, 6, 20);
    for (const char* type : {"", "04", "1"}) {
        input.noticeType = type;
        const auto r = TerminationCalculation::Calculate(input);
        EXPECT_TRUE(r.items.empty()) << type;
        EXPECT_EQ(r.separation, input.notice) << type;
    }
}

// The cases pin the ends where month length matters: leap and common Februaries, December into
// January, and admission days 29 to 31 that a short month cannot hold. For example, day 31 from
// 2024-01-31 ends on 2024-02-29, and from 2024-03-31 it ends on 2024-04-30.
TEST(TerminationCalculation, PeriodEndsFollowTheAdmissionDay)
{
    struct Case {
        int admissionDay;
        QDate start;
        QDate end;
    };
    const Case cases[] = {
        {1, QDate(2023, 2, 1), QDate(2023, 2, 28)},  {1, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {1, QDate(2024, 12, 1), QDate(2024, 12, 31)}, {10, QDate(2024, 1, 1), QDate(2024, 2, 9)},
        {10, QDate(2024, 12, 10), QDate(2025, 1, 9)}, {10, QDate(2023, 1, 10), QDate(2023, 2, 9)},
        {29, QDate(2024, 1, 29), QDate(2024, 2, 29)}, {29, QDate(2023, 1, 29), QDate(2023, 2, 28)},
        {29, QDate(2024, 2, 29), QDate(2024, 3, 29)}, {29, QDate(2023, 2, 28), QDate(2023, 3, 29)},
        {29, QDate(2024, 3, 29), QDate(2024, 4, 28)}, {30, QDate(2024, 1, 30), QDate(2024, 2, 29)},
        {30, QDate(2023, 1, 30), QDate(2023, 2, 28)}, {30, QDate(2024, 3, 30), QDate(2024, 4, 29)},
        {31, QDate(2024, 1, 31), QDate(2024, 2, 29)}, {31, QDate(2023, 1, 31), QDate(2023, 2, 28)},
        {31, QDate(2024, 3, 31), QDate(2024, 4, 30)}, {31, QDate(2024, 4, 30), QDate(2024, 5, 30)},
        {31, QDate(2023, 12, 31), QDate(2024, 1, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminationCalculation::PeriodEnd(c.start, c.admissionDay), c.end)
            << c.admissionDay << " " << c.start.toString(Qt::ISODate).toStdString();
}

// 2024-01-31 goes to 2024-02-29, and the next step from 2024-02-29 is 2024-03-29, not the 31st.
// Once a short month has cut the day, later months keep the cut day. A day that every month has,
// such as the 10th, is left unchanged.
TEST(TerminationCalculation, NextMonthReducesTheDayAndKeepsItReduced)
{
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2024, 1, 31), QDate(2024, 2, 29)}, {QDate(2023, 1, 31), QDate(2023, 2, 28)},
        {QDate(2023, 1, 29), QDate(2023, 2, 28)}, {QDate(2024, 2, 29), QDate(2024, 3, 29)},
        {QDate(2024, 3, 31), QDate(2024, 4, 30)}, {QDate(2024, 4, 30), QDate(2024, 5, 30)},
        {QDate(2024, 12, 31), QDate(2025, 1, 31)}, {QDate(2024, 1, 10), QDate(2024, 2, 10)},
    };
    for (const auto& [from, to] : cases)
        EXPECT_EQ(TerminationCalculation::NextMonth(from), to) << from.toString(Qt::ISODate).toStdString();
}

// Ending on 2024-07-14 gives 6 months and ending on the 15th gives 7, so in these cases the final
// partial month counts once the end reaches the 15th. An admission after the end gives 0, not a
// negative count.
TEST(TerminationCalculation, MonthCountsAtTheirEdges)
{
    struct Case {
        const char* name;
        QDate admission;
        QDate end;
        int thirteenth;
        int vacation;
    };
    const Case cases[] = {
        {"end on the 14th", QDate(2020, 3, 10), QDate(2024, 7, 14), 6, 6},
        {"end on the 15th", QDate(2020, 3, 10), QDate(2024, 7, 15), 7, 7},
        {"admitted this year on the 16th", QDate(2024, 3, 16), QDate(2024, 7, 20), 4, 4},
        {"period ending on the end date", QDate(2020, 3, 10), QDate(2024, 7, 9), 6, 6},
        {"admission day 1, calendar months", QDate(2019, 5, 1), QDate(2024, 7, 20), 7, 7},
        {"admission day 1, short final part", QDate(2019, 5, 1), QDate(2024, 7, 14), 6, 6},
        {"admission day 31, leap year", QDate(2021, 1, 31), QDate(2024, 3, 20), 3, 2},
        {"admission day 31, common year", QDate(2021, 1, 31), QDate(2023, 3, 20), 3, 2},
        {"admission day 29, leap year", QDate(2021, 1, 29), QDate(2024, 12, 31), 12, 12},
        {"admission day 30, common year", QDate(2021, 1, 30), QDate(2023, 12, 31), 12, 12},
        {"admitted after the end", QDate(2024, 9, 1), QDate(2024, 7, 20), 0, 0},
    };
    // Both counts take the same admission and end. A difference between them, as in the two day-31
    // cases (3 against 2), therefore comes from the counting rule alone.
    for (const Case& c : cases) {
        EXPECT_EQ(TerminationCalculation::ThirteenthMonths(c.admission, c.end), c.thirteenth) << c.name;
        EXPECT_EQ(TerminationCalculation::VacationMonths(c.admission, c.end), c.vacation) << c.name;
    }
}
