/*
 * Tests calculation::TFuncoes, where PrepareContext loads one employee and period into a context
 * and the Calc methods turn that context, parameters and stored sheets into a CalcResult. Each
 * CalcResult carries an entry type, quantity, credit, debit and date. Tests seed the fixture
 * database, set parameters with setParam, call PrepareContext before the Calc methods, and compare
 * amounts as Currency built from decimal text. Covered areas include period days and months,
 * advance and repayment sheet reads, triennium anniversaries, family wage limits, bad parameters
 * and formulas raised as CalcError, and the BatchScope that holds parameters and INSS brackets for
 * a run.
 */
#include "calculation/TFuncoes.h"
#include "core/CalcError.h"
#include "core/Dialogs.h"
#include "core/Rounding.h"

#include "CalcTestDatabase.h"

#include <gtest/gtest.h>

using calculation::TFuncoes;
using core::CalcResult;
using core::Currency;

namespace {

// Builds the expected amount from decimal text, so values such as "73.3333" are compared without
// passing through a double.
Currency money(const char* text) { return Currency::fromValue(fb::Value::decimalFromText(text)); }

class FuncoesTest : public calc_test::CalcDatabaseTest {
protected:
    // One TFuncoes per test, bound to the fixture's dm; its context stays as the last
    // PrepareContext left it.
    TFuncoes funcoes{dm};
};

// Compares type, quantity, credit and debit; on failure it prints the actual amounts as text next
// to the case label.
void expectResult(const CalcResult& r, int type, const char* quantity, const char* credit, const char* debit,
                  const char* what)
{
    EXPECT_EQ(r.entryType, type) << what;
    EXPECT_EQ(r.quantity, money(quantity)) << what << " quantity " << r.quantity.toString().toStdString();
    EXPECT_EQ(r.credit, money(credit)) << what << " credit " << r.credit.toString().toStdString();
    EXPECT_EQ(r.debit, money(debit)) << what << " debit " << r.debit.toString().toStdString();
}

}  // namespace

TEST_F(FuncoesTest, PeriodAndDays)
{
    addEmployee(1, QDate(2020, 1, 10), "3000.00");
    addEmployee(2, QDate(2023, 3, 20), "3100.00");
    // Worked examples: 14 of 30 days gives 3000 × 14 / 30 = 1400. Employee 2, admitted 20 March,
    // with real days runs from the 20th to the 31st, which is 12 days, and 3100 × 12 / 31 = 1200.
    // The expected 9 months in December matches April to December.
    const struct {
        const char* what;
        const char* thirtyDayParam;
        int employee;
        QDate start, end;
        QDate periodStart;
        int daysWorked, monthDays;
        double periodSalary;
        int monthsInYear, monthsThirteenth;
    } cases[] = {
        {"period ending before the 15th", "N", 1, {2023, 2, 1}, {2023, 2, 14}, {2023, 2, 1}, 14, 30, 1400.0, 1, 12},
        {"full February counts 30 days", "N", 1, {2023, 2, 1}, {2023, 2, 28}, {2023, 2, 1}, 30, 30, 3000.0, 2, 12},
        {"leap February too", "N", 1, {2024, 2, 1}, {2024, 2, 29}, {2024, 2, 1}, 30, 30, 3000.0, 2, 12},
        {"31 days capped at 30", "N", 1, {2023, 3, 1}, {2023, 3, 31}, {2023, 3, 1}, 30, 30, 3000.0, 3, 12},
        {"real month days", "S", 1, {2023, 3, 1}, {2023, 3, 31}, {2023, 3, 1}, 31, 31, 3000.0, 3, 12},
        {"empty parameter means real days", "", 1, {2023, 2, 1}, {2023, 2, 28}, {2023, 2, 1}, 28, 28, 3000.0, 2, 12},
        {"half month", "S", 1, {2023, 4, 1}, {2023, 4, 15}, {2023, 4, 1}, 15, 30, 1500.0, 4, 12},
        {"admission inside the period", "S", 2, {2023, 3, 1}, {2023, 3, 31}, {2023, 3, 20}, 12, 31, 1200.0, 0, 0},
        {"admission in the year, December", "S", 2, {2023, 12, 1}, {2023, 12, 31}, {2023, 12, 1}, 31, 31, 3100.0, 9,
         9},
        // Nothing is earned before the admission: no days, no months.
        {"admission after the period", "S", 2, {2023, 1, 1}, {2023, 1, 31}, {2023, 1, 1}, 0, 31, 0.0, 0, 0},
    };
    for (const auto& c : cases) {
        // The thirty-day parameter is set before each PrepareContext, because the context reads it
        // there.
        setParam("CONSIDERAR_DIAS_MES_CALC", c.thirtyDayParam);
        funcoes.PrepareContext(c.employee, c.start, c.end);
        const auto& ctx = funcoes.context();
        EXPECT_EQ(ctx.PeriodStart, c.periodStart) << c.what;
        EXPECT_EQ(ctx.PeriodEnd, c.end) << c.what;
        EXPECT_EQ(ctx.DaysWorked, c.daysWorked) << c.what;
        EXPECT_EQ(ctx.MonthDays, c.monthDays) << c.what;
        EXPECT_NEAR(ctx.PeriodSalary, c.periodSalary, 1e-9) << c.what;
        EXPECT_EQ(ctx.MonthsInYear, c.monthsInYear) << c.what;
        EXPECT_EQ(ctx.MonthsThirteenth, c.monthsThirteenth) << c.what;
        // The proposed salary is the period salary rounded to two places.
        EXPECT_EQ(funcoes.CalcSalary().credit, Currency::fromDouble(core::RoundTo2(c.periodSalary))) << c.what;
    }
    // Real month days: the daily salary of March is a 31st.
    setParam("CONSIDERAR_DIAS_MES_CALC", "S");
    funcoes.PrepareContext(1, QDate(2023, 3, 1), QDate(2023, 3, 31));
    // With real days, March's daily salary is 3000 / 31 ≈ 96.77, and the 1st to the 15th gives 15
    // days.
    EXPECT_DOUBLE_EQ(funcoes.context().DailySalary, 3000.0 / 31);
    EXPECT_EQ(funcoes.context().DaysToFifteenth, 15);
    EXPECT_EQ(funcoes.context().AdmissionDate, QDate(2020, 1, 10));
}

TEST_F(FuncoesTest, NothingIsProposedBeforeTheAdmission)
{
    // Records every dialog so the end of the test can prove that none was shown for these zero
    // results.
    core::DialogRecorder dialogs;
    addEmployee(1, QDate(2023, 3, 20), "3100.00");
    setParam("ADIANTAMENTO", "40");
    setParam("INSS", "8");
    struct Case {
        const char* what;
        QDate start, end;
        bool salaryPaid;
    };
    for (const Case& c : {Case{"period ends before the admission", {2023, 2, 1}, {2023, 2, 28}, false},
                          Case{"admission after the 15th: no advance days", {2023, 3, 1}, {2023, 3, 31}, true}}) {
        funcoes.PrepareContext(1, c.start, c.end);
        EXPECT_EQ(funcoes.context().DaysToFifteenth, 0) << c.what;
        // Month counts may be zero here, but never negative.
        EXPECT_GE(funcoes.context().MonthsInYear, 0) << c.what;
        EXPECT_GE(funcoes.context().MonthsThirteenth, 0) << c.what;
        EXPECT_EQ(funcoes.CalcAdvance().credit, Currency()) << c.what;
        EXPECT_EQ(funcoes.CalcAdvanceDiscount(1, "03/2023").debit, Currency()) << c.what;
        EXPECT_EQ(funcoes.CalcSalary().credit > Currency(), c.salaryPaid) << c.what;
        // The full zero check below applies only to the period that ends before the admission.
        if (c.salaryPaid)
            continue;
        const struct {
            const char* name;
            CalcResult result;
        } nothing[] = {
            {"salary", funcoes.CalcSalary()},
            {"advance (%)", funcoes.CalcAdvancePercent()},
            {"advance discount (%)", funcoes.CalcAdvanceDiscountPercent(1, "02/2023")},
            {"INSS", funcoes.CalcInssPercent()},
            {"INSS table", funcoes.CalcInssTable()},
            {"INSS reform", funcoes.CalcInssReform()},
            {"13th", funcoes.CalcThirteenth()},
            {"13th advance", funcoes.CalcThirteenthAdvance()},
            {"vacation", funcoes.CalcVacation()},
            {"vacation third", funcoes.CalcVacationThird()},
        };
        for (const auto& n : nothing) {
            EXPECT_EQ(n.result.credit, Currency()) << c.what << ": " << n.name;
            EXPECT_EQ(n.result.debit, Currency()) << c.what << ": " << n.name;
            // Quantities are zero or positive; only credit and debit must be exactly zero.
            EXPECT_FALSE(n.result.quantity < Currency()) << c.what << ": " << n.name;
        }
    }
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
}

TEST_F(FuncoesTest, CalculationsOfASalarySheet)
{
    addEmployee(1, QDate(2019, 3, 15), "2200.00", 2);
    setParam("CONSIDERAR_DIAS_MES_CALC", "N");
    // A comma decimal: 59,82 × 2 quotas = 119.64 below.
    setParam("SALARIO_FAMILIA_TIPO1", "59,82");
    // An unreadable rate here gives a zero credit rather than the CalcError that ADIANTAMENTO
    // raises in BadParametersAndFormulasReachTheOperator.
    setParam("SALARIO_FAMILIA_TIPO2", "não é número");
    setParam("SALARIO_FAMILIA_LIMITE", "");  // no salary limit
    setParam("ADIANTAMENTO", "40");
    setParam("CALCULO_HORA_EXTRA", "(SALARIO/220)*1,5");
    setParam("CALCULO_HORA_EXTRA2", "SALARIO / 30 * 2");
    funcoes.PrepareContext(1, QDate(2023, 6, 1), QDate(2023, 6, 30));
    const auto& ctx = funcoes.context();
    // 2200 / 220 = 10 per hour, and 10 × 1.5 = 15 for the 50% rate.
    EXPECT_DOUBLE_EQ(ctx.HourlyRate, 10.0);
    EXPECT_DOUBLE_EQ(ctx.Rate50, 15.0);
    // No 13th-advance parameter is set, and the percent comes out as 50.
    EXPECT_DOUBLE_EQ(ctx.ThirteenthAdvancePercent, 50.0);
    // January to June, the months to the period end.
    EXPECT_EQ(ctx.MonthsInYear, 6);

    // Worked numbers on 2200: advance 15 days × 2200/30 = 1100; advance percent 40% = 880; absence
    // 2200/30 = 73.3333 unrounded; vacation 6/12 × 2200 = 1100, with a third of 366.67; night
    // bonus 20% = 440; hazard 30% = 660, and its advance 40% of that = 264. By period, 1 January
    // to 15 February is 2 months: 2200 × 2/12 = 366.67.
    const struct {
        const char* what;
        CalcResult result;
        int type;
        const char* q;
        const char* c;
        const char* d;
    } cases[] = {
        {"salary", funcoes.CalcSalary(), 1, "0", "2200.00", "0"},
        {"advance", funcoes.CalcAdvance(), 2, "0", "1100.00", "0"},
        {"advance percent", funcoes.CalcAdvancePercent(), 2, "0", "880.00", "0"},
        {"absence", funcoes.CalcAbsence(), 4, "1", "0", "73.3333"},  // not rounded
        {"family wage 1", funcoes.CalcFamilyWage1(), 8, "2", "119.64", "0"},
        {"family wage 2, rate not a number", funcoes.CalcFamilyWage2(), 9, "2", "0", "0"},
        {"paid rest", funcoes.CalcPaidRest(), 10, "1", "73.33", "0"},
        {"overtime 50", funcoes.CalcOvertime50(), 11, "1", "15.00", "0"},
        {"overtime 70", funcoes.CalcOvertime70(), 12, "1", "17.00", "0"},
        {"overtime 100", funcoes.CalcOvertime100(), 13, "1", "20.00", "0"},
        {"overtime 80", funcoes.CalcOvertime80(), 14, "1", "18.00", "0"},
        {"13th", funcoes.CalcThirteenth(), 80, "12", "2200.00", "0"},
        {"13th advance", funcoes.CalcThirteenthAdvance(), 912, "12", "1100.00", "0"},
        {"vacation", funcoes.CalcVacation(), 81, "0", "1100.00", "0"},
        {"vacation third", funcoes.CalcVacationThird(), 82, "0", "366.67", "0"},
        {"night bonus", funcoes.CalcNightBonus(), 83, "0", "440.00", "0"},
        {"saturday and holiday", funcoes.CalcSaturdayHolidayOvertime(), 900, "1", "146.67", "0"},
        {"custom overtime 1", funcoes.CalcCustomOvertime1(), 901, "1", "15.00", "0"},
        {"custom overtime 2", funcoes.CalcCustomOvertime2(), 902, "1", "146.67", "0"},
        {"custom overtime 3, no formula", funcoes.CalcCustomOvertime3(), 903, "1", "0", "0"},
        {"annual bonus after four years", funcoes.CalcAnnualBonus(), 905, "1", "110.00", "0"},
        {"hour absence", funcoes.CalcHourAbsence(), 907, "1", "0", "10.00"},
        {"13th advance discount", funcoes.CalcThirteenthAdvanceDiscount(), 909, "12", "0", "1100.00"},
        {"hour absence 50", funcoes.CalcHourAbsence50(), 910, "1", "0", "15.00"},
        {"paid rest discount", funcoes.CalcPaidRestDiscount(), 911, "1", "0", "73.33"},
        {"hazard", funcoes.CalcHazard(), 916, "1", "660.00", "0"},
        {"hazard advance", funcoes.CalcHazardAdvance(), 917, "1", "264.00", "0"},
        {"triennium without the fixed entry", funcoes.CalcTriennium(1), 0, "0", "0", "0"},
        {"13th by period", funcoes.CalcThirteenthByPeriod({2023, 1, 1}, {2023, 2, 15}), 80, "2", "366.67", "0"},
        {"vacation by period", funcoes.CalcVacationByPeriod({2023, 1, 1}, {2023, 2, 15}), 81, "2", "366.67", "0"},
        {"third by period", funcoes.CalcVacationThirdByPeriod({2023, 1, 1}, {2023, 2, 15}), 82, "2", "122.22", "0"},
        {"third by a short period", funcoes.CalcVacationThirdByPeriod({2023, 1, 1}, {2023, 1, 5}), 82, "0", "0", "0"},
    };
    for (const auto& c : cases) {
        expectResult(c.result, c.type, c.q, c.c, c.d, c.what);
        // Results with type 0 propose nothing, and results by period carry their own date, so only
        // the others are checked for the period start.
        if (c.type != 0 && !QString(c.what).contains("period")) {
            EXPECT_EQ(c.result.date, QDate(2023, 6, 1)) << c.what;
        }
    }
    // A result by period is dated at the end of that period.
    EXPECT_EQ(funcoes.CalcVacationByPeriod({2023, 1, 1}, {2023, 2, 15}).date, QDate(2023, 2, 15));
}

TEST_F(FuncoesTest, AnnualBonusAfterTwoAndFourYears)
{
    // On 1000 the expected credits match 5% (50.00, type 905) from the four-year admission month,
    // and 3% (30.00, type 904) from the two-year one.
    addEmployee(1, QDate(2019, 3, 15), "1000.00");
    const struct {
        QDate start;
        int type;
        const char* credit;
    } cases[] = {
        {{2023, 3, 1}, 905, "50.00"},  // first day of the admission month four years later
        {{2023, 2, 1}, 904, "30.00"},  // February: 28 days of 28
        {{2021, 3, 1}, 904, "30.00"},
        {{2021, 2, 1}, 0, "0"},
    };
    for (const auto& c : cases) {
        // Each period runs from the given day to the end of its month.
        funcoes.PrepareContext(1, c.start, QDate(c.start.year(), c.start.month(), c.start.daysInMonth()));
        const CalcResult r = funcoes.CalcAnnualBonus();
        EXPECT_EQ(r.entryType, c.type) << c.start.toString().toStdString();
        EXPECT_EQ(r.credit, money(c.credit)) << c.start.toString().toStdString();
    }
}

TEST_F(FuncoesTest, TrienniumAnniversaries)
{
    const struct {
        QDate admission;
        QDate date;
        int count;
    } cases[] = {
        {{2020, 3, 10}, {2023, 3, 31}, 3},
        {{2020, 3, 10}, {2023, 3, 9}, 2},
        {{2020, 3, 10}, {2023, 3, 10}, 2},  // the anniversary itself is not before
        {{2020, 2, 29}, {2023, 2, 28}, 2},  // 28 February stands for 29 in common years
        {{2020, 2, 29}, {2023, 3, 1}, 3},
        {{2020, 2, 29}, {2024, 3, 1}, 4},
        {{2023, 5, 2}, {2023, 12, 31}, 0},
    };
    // Counts the anniversaries strictly before the date, so an anniversary falling on the date
    // itself is not counted.
    for (const auto& c : cases)
        EXPECT_EQ(TFuncoes::AnniversariesBefore(c.admission, c.date), c.count)
            << c.admission.toString().toStdString() << " " << c.date.toString().toStdString();

    addEmployee(1, QDate(2020, 3, 10), "3000.00");
    // The last argument places the fixed entry in company 2, yet it still enables the triennium.
    addFixedEntry(1, 9084, 2);  // the fixed entry counts in any company
    setParam("CONSIDERAR_DIAS_MES_CALC", "N");
    funcoes.PrepareContext(1, QDate(2023, 3, 1), QDate(2023, 3, 31));
    // Three anniversaries before 31 March 2023 give quantity 3 and 90.00, which is 3 × 1% of 3000;
    // the advance is half, 45.00.
    expectResult(funcoes.CalcTriennium(1), 906, "3", "90.00", "0", "three years");
    expectResult(funcoes.CalcTrienniumAdvance(1), 913, "3", "45.00", "0", "advance");
    // The overtime base includes the triennium ...
    EXPECT_DOUBLE_EQ(funcoes.context().OvertimeBase, 3090.0);
    EXPECT_DOUBLE_EQ(funcoes.context().Rate100, 28.09);
    // ... unless the parameter leaves it out.
    setParam("HORA_EXTRA_SEM_TRIENIO", "S");
    funcoes.PrepareContext(1, QDate(2023, 3, 1), QDate(2023, 3, 31));
    EXPECT_DOUBLE_EQ(funcoes.context().OvertimeBase, 3000.0);
    // Absences with the triennium on request.
    setParam("HORA_EXTRA_SEM_TRIENIO", "");
    setParam("FALTA_COM_TRIENIO", "S");
    funcoes.PrepareContext(1, QDate(2023, 3, 1), QDate(2023, 3, 31));
    // With the triennium, one absence day is 3090 / 30 = 103.00.
    EXPECT_EQ(funcoes.CalcAbsence().debit, money("103.00"));

    funcoes.PrepareContext(1, QDate(2023, 3, 1), QDate(2023, 3, 9));
    // Up to 9 March only two anniversaries have passed, and the triennium keeps its type but
    // proposes nothing.
    expectResult(funcoes.CalcTriennium(1), 906, "0", "0", "0", "two anniversaries");
}

TEST_F(FuncoesTest, PeriodMonths)
{
    const struct {
        QDate from, to;
        int months;
    } cases[] = {
        {{2023, 1, 1}, {2023, 1, 14}, 0},   // 13 days
        {{2023, 1, 1}, {2023, 1, 15}, 1},   // 14 days
        {{2023, 1, 1}, {2023, 1, 30}, 1},   // 29 days + 1 = 30
        {{2023, 1, 1}, {2023, 1, 31}, 1},   // 31: one month and one day
        {{2023, 1, 1}, {2023, 2, 15}, 2},   // 45 days: b = 1, r = 16
        {{2023, 1, 1}, {2023, 2, 13}, 1},   // 43 days: r = 14
        {{2023, 1, 1}, {2023, 12, 31}, 12},
        {{2023, 1, 15}, {2023, 1, 1}, 1},   // order does not matter
    };
    // Each case's comment gives the day count and, where noted, the remainder behind its month
    // count.
    for (const auto& c : cases)
        EXPECT_EQ(TFuncoes::PeriodMonths(c.from, c.to), c.months) << c.to.toString().toStdString();
}

TEST_F(FuncoesTest, AdvanceSheetReads)
{
    addEmployee(1, QDate(2020, 1, 1), "3000.00");
    setParam("CONSIDERAR_DIAS_MES_CALC", "N");
    setParam("ADIANTAMENTO", "40");
    // Sheet 10 holds advance lines of type 2 and other lines of types 21 and 22.
    addSheet(10, 1, "05/2023", "A");
    addLine(10, 1, 2, QDate(2023, 5, 15), "1200.00");
    addLine(10, 2, 2, QDate(2023, 5, 15), "0.50");
    addLine(10, 3, 21, QDate(2023, 5, 15), "80.00");
    addLine(10, 4, 22, QDate(2023, 5, 15), "19.90");
    addSheet(11, 1, "05/2023", "A", 2);  // another company's sheet is not read
    addLine(11, 1, 2, QDate(2023, 5, 15), "999.00");
    funcoes.PrepareContext(1, QDate(2023, 5, 1), QDate(2023, 5, 31));

    // The type 2 lines add up: 1200 + 0.50 = 1200.50. The other lines add up: 80 + 19.90 = 99.90.
    // Company 2's 999.00 is left out.
    EXPECT_EQ(funcoes.AdvancePaid(1, "05/2023"), money("1200.50"));
    EXPECT_EQ(funcoes.AdvanceOtherLines(1, "05/2023"), money("99.90"));
    EXPECT_TRUE(funcoes.AdvancePaid(1, "06/2023").isZero());
    EXPECT_TRUE(funcoes.HasAdvanceSheet(1, "05/2023"));
    EXPECT_FALSE(funcoes.HasAdvanceSheet(1, "06/2023"));

    // The discount: days to the 15th x daily salary, or the advance paid.
    expectResult(funcoes.CalcAdvanceDiscount(1, "05/2023"), 3, "0", "0", "1500.00", "days to the 15th");
    setParam("RETORNA_LANCTO_DESCTO_ADIANT", "S");
    expectResult(funcoes.CalcAdvanceDiscount(1, "05/2023"), 3, "0", "0", "1200.50", "advance paid");

    // Without validation the 40% discount (1200.00) is proposed even for a month with no advance
    // sheet.
    expectResult(funcoes.CalcAdvanceDiscountPercent(1, "06/2023"), 3, "0", "0", "1200.00", "no validation");
    setParam("VALIDA_DESC_ADIANTAMENTO", "S");
    expectResult(funcoes.CalcAdvanceDiscountPercent(1, "06/2023"), 0, "0", "0", "0", "no advance sheet");
    expectResult(funcoes.CalcAdvanceDiscountPercent(1, "05/2023"), 3, "0", "0", "1200.00", "advance sheet");

    const struct {
        const char* param;
        int type;
    } types[] = {{"", 15}, {"x", 15}, {"0", 15}, {"16", 16}};
    for (const auto& t : types) {
        setParam("TIPO_LANCTO_AVULSO_ADIANT_DEB", t.param);
        expectResult(funcoes.CalcLooseAdvanceDiscount(1, "05/2023"), t.type, "0", "0", "99.90", t.param);
    }
}

TEST_F(FuncoesTest, RepaymentsReadTheFirstLineOfTheYear)
{
    addEmployee(1, QDate(2020, 1, 1), "3000.00");
    // Company 2's sheet is still read for the repayment.
    addSheet(20, 1, "11/2023", "D", 2);  // any company
    addLine(20, 1, 912, QDate(2023, 11, 30), "1500.00");
    addLine(20, 2, 917, QDate(2023, 12, 31), "264.00");
    funcoes.PrepareContext(1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // The 913 triennium advance has no line here, and a year without the line reads as zero.
    EXPECT_EQ(funcoes.FirstLineValue(1, 2023, 912), money("1500.00"));
    EXPECT_TRUE(funcoes.FirstLineValue(1, 2024, 912).isZero());
    expectResult(funcoes.CalcThirteenthAdvanceRepay(1, 2023), 914, "1", "0", "1500.00", "13th");
    expectResult(funcoes.CalcHazardAdvanceRepay(1, 2023), 918, "1", "0", "264.00", "hazard");
    expectResult(funcoes.CalcTrienniumAdvanceRepay(1, 2023), 0, "0", "0", "0", "no triennium advance");
    expectResult(funcoes.CalcThirteenthAdvanceRepay(1, 2022), 0, "0", "0", "0", "other year");
}

TEST_F(FuncoesTest, OvertimeRest)
{
    addEmployee(1, QDate(2020, 1, 1), "3000.00");
    // March 2024: 31 days, 5 Sundays.
    funcoes.PrepareContext(1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    // The first argument 0 stands for the 5 Sundays. The expected values match the value over the
    // remaining days, times the rest days: 260/26 × 5 = 50, 250/25 × 6 = 60, and 300/30 × 1 = 10.
    expectResult(funcoes.CalcOvertimeRest(0, 260.0), 919, "5", "50.00", "0", "Sundays only");
    expectResult(funcoes.CalcOvertimeRest(6, 250.0), 919, "6", "60.00", "0", "one more rest day");
    expectResult(funcoes.CalcOvertimeRest(1, 300.0), 919, "1", "10.00", "0", "fewer than the Sundays");
    // 31 rest days in a 31-day month leave no day to divide by.
    EXPECT_THROW(funcoes.CalcOvertimeRest(31, 300.0), core::CalcError);
}

TEST_F(FuncoesTest, AdvancePercentMessageAndKeptValue)
{
    addEmployee(1, QDate(2020, 1, 1), "3000.00");
    core::DialogRecorder dialogs;
    funcoes.PrepareContext(1, QDate(2023, 5, 1), QDate(2023, 5, 31));
    // With no percent configured, both percent calculations propose zero and each shows one
    // information dialog.
    expectResult(funcoes.CalcAdvancePercent(), 2, "0", "0", "0", "not configured");
    expectResult(funcoes.CalcAdvanceDiscountPercent(1, "05/2023"), 3, "0", "0", "0", "not configured");
    ASSERT_EQ(dialogs.entries.size(), 2u);
    EXPECT_EQ(dialogs.entries[0].kind, "information");
    EXPECT_EQ(dialogs.entries[0].text, "É necessário configurar o percentual de Adiantamento!");

    setParam("ADIANTAMENTO", "40");
    funcoes.PrepareContext(1, QDate(2023, 5, 1), QDate(2023, 5, 31));
    // An empty parameter on a later PrepareContext keeps the 40 already held in this TFuncoes.
    setParam("ADIANTAMENTO", "");
    funcoes.PrepareContext(1, QDate(2023, 5, 1), QDate(2023, 5, 31));
    EXPECT_DOUBLE_EQ(funcoes.context().AdvancePercent, 40.0);  // survives an empty parameter
    EXPECT_EQ(funcoes.CalcAdvancePercent().credit, money("1200.00"));
}

TEST_F(FuncoesTest, BadParametersAndFormulasReachTheOperator)
{
    addEmployee(1, QDate(2020, 1, 1), "2000.00");
    const struct {
        const char* name;
        const char* value;
    } numbers[] = {{"INSS", "oito"}, {"ADIANTAMENTO", "40%"}, {"ADIANTAMENTO_DECIMO_TERC", "1.5"}};
    for (const auto& p : numbers) {
        setParam(p.name, p.value);
        try {
            // The bad number is raised during PrepareContext, and the message quotes the stored
            // text.
            funcoes.PrepareContext(1, QDate(2023, 5, 1), QDate(2023, 5, 31));
            ADD_FAILURE() << p.name;
        } catch (const core::CalcError& e) {
            EXPECT_EQ(e.message(), QString("'%1' não é um valor numérico válido.").arg(p.value)) << p.name;
        }
        setParam(p.name, "");
    }
    funcoes.PrepareContext(1, QDate(2023, 5, 1), QDate(2023, 5, 31));
    // The formula is set after PrepareContext and still takes effect, so it is read when the
    // calculation runs; a negative result, division by zero and an unreplaced lowercase word each
    // throw.
    setParam("CALCULO_HORA_EXTRA", "SALARIO * -1");
    EXPECT_THROW(funcoes.CalcCustomOvertime1(), core::CalcError);
    setParam("CALCULO_HORA_EXTRA", "SALARIO / (220 - 220)");
    EXPECT_THROW(funcoes.CalcCustomOvertime1(), core::CalcError);
    setParam("CALCULO_HORA_EXTRA", "salario / 220");  // the word is replaced as written: SALARIO
    EXPECT_THROW(funcoes.CalcCustomOvertime1(), core::CalcError);
}

TEST_F(FuncoesTest, UnknownEmployeeGivesZeroes)
{
    // No such employee: zero salary, 12 months for the 13th, and nothing proposed.
    funcoes.PrepareContext(99, QDate(2023, 5, 1), QDate(2023, 5, 31));
    EXPECT_DOUBLE_EQ(funcoes.context().MonthlySalary, 0.0);
    EXPECT_EQ(funcoes.context().MonthsThirteenth, 12);
    EXPECT_FALSE(funcoes.CalcSalary().proposesLine());
    EXPECT_FALSE(funcoes.CalcThirteenth().proposesLine());
    EXPECT_FALSE(funcoes.CalcInssReform().proposesLine());
}

TEST_F(FuncoesTest, BatchScopeReadsParametersAndBracketsOnce)
{
    addEmployee(1, QDate(2020, 1, 1), "3000.00", 1);
    setParam("SALARIO_FAMILIA_TIPO1", "10");
    setParam("SALARIO_FAMILIA_LIMITE", "0");  // no salary limit
    {
        // While the scope lives, parameters and INSS brackets read at the start of the run are
        // kept, even across a new PrepareContext.
        TFuncoes::BatchScope batch(funcoes);
        funcoes.PrepareContext(1, QDate(2023, 5, 1), QDate(2023, 5, 31));
        EXPECT_EQ(funcoes.CalcInssReform().debit, money("281.64"));
        EXPECT_EQ(funcoes.CalcFamilyWage1().credit, money("10.00"));
        exec("update INSS set ALIQUOTA_IN = 20 where VALOR_IN = 3134.40");
        setParam("SALARIO_FAMILIA_TIPO1", "20");
        funcoes.PrepareContext(1, QDate(2023, 5, 1), QDate(2023, 5, 31));
        EXPECT_EQ(funcoes.CalcInssReform().debit, money("281.64"));  // the run's brackets
        EXPECT_EQ(funcoes.CalcFamilyWage1().credit, money("10.00"));  // and parameters
    }
    // After the run everything is read again.
    EXPECT_EQ(funcoes.CalcFamilyWage1().credit, money("20.00"));
    EXPECT_EQ(funcoes.CalcInssReform().debit, money("354.47"));  // 78.38 + 94.01 + 182.08
}

TEST_F(FuncoesTest, FamilyWageUpToTheSalaryLimit)
{
    // A new database: 67,54 per quota up to a salary of 1.980,38.
    EXPECT_EQ(dm.ReadParam("FOLHA", "SALARIO_FAMILIA_TIPO1"), "67,54");
    EXPECT_EQ(dm.ReadParam("FOLHA", "SALARIO_FAMILIA_LIMITE"), "1980,38");
    setParam("SALARIO_FAMILIA_TIPO2", "50");
    setParam("CONSIDERAR_DIAS_MES_CALC", "N");
    struct Case {
        const char* salary;
        QDate start;  // to the end of its month
        const char* limit;
        const char* kind1;  // credit of 2 quotas, "0": nothing proposed
        const char* kind2;
    };
    // Expected credits are 2 quotas: 67,54 × 2 = 135.08 and 50 × 2 = 100.00. The 16-day case
    // compares the period salary 3000 × 16/30 = 1600 with 1980.38. A limit set by a case stays for
    // the cases after it.
    const Case cases[] = {
        {"1980.38", QDate(2026, 3, 1), nullptr, "135.08", "100.00"},  // exactly the limit
        {"1980.39", QDate(2026, 3, 1), nullptr, "0", "0"},
        {"3000.00", QDate(2026, 3, 16), nullptr, "135.08", "100.00"},  // 16 days of 30: 1.600,00 in the period
        {"3000.00", QDate(2026, 3, 1), "0", "135.08", "100.00"},        // 0: no limit
        {"3000.00", QDate(2026, 3, 1), "", "135.08", "100.00"},         // empty: no limit
        {"3000.00", QDate(2026, 3, 1), "não é número", "135.08", "100.00"},
        {"3000.00", QDate(2026, 3, 1), "3500", "135.08", "100.00"},
    };
    int code = 0;
    for (const Case& c : cases) {
        // Each case gets a fresh employee code, so the rows never clash.
        addEmployee(++code, QDate(2020, 1, 1), c.salary, 2);
        if (c.limit)
            setParam("SALARIO_FAMILIA_LIMITE", c.limit);
        // The period ends on the last day of the start month.
        funcoes.PrepareContext(code, c.start, QDate(c.start.year(), c.start.month(), 1).addMonths(1).addDays(-1));
        const CalcResult one = funcoes.CalcFamilyWage1();
        const CalcResult two = funcoes.CalcFamilyWage2();
        EXPECT_EQ(one.credit, money(c.kind1)) << c.salary << " " << (c.limit ? c.limit : "-");
        EXPECT_EQ(two.credit, money(c.kind2)) << c.salary << " " << (c.limit ? c.limit : "-");
        // A line is proposed exactly when the credit is not zero, while the entry types stay 8 and
        // 9 either way.
        EXPECT_EQ(one.proposesLine(), std::string(c.kind1) != "0") << c.salary;
        EXPECT_EQ(one.entryType, 8);
        EXPECT_EQ(two.entryType, 9);
    }
}
