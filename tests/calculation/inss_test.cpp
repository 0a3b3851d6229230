#include "calculation/InssTable.h"
#include "calculation/TFuncoes.h"
#include "core/CalcError.h"

#include "CalcTestDatabase.h"

#include <gtest/gtest.h>

using calculation::InssTable;

namespace {

core::Currency money(const char* text) { return core::Currency::fromValue(fb::Value::decimalFromText(text)); }

class InssTest : public calc_test::CalcDatabaseTest {
protected:
    void SetUp() override
    {
        CalcDatabaseTest::SetUp();
        // The delivered rows without a date: the 2020 tables.
        single = InssTable::SetFor(InssTable::LoadSingleRate(dm.connection()), QDate(2020, 3, 1));
        progressive = InssTable::SetFor(InssTable::LoadProgressive(dm.connection()), QDate(2020, 3, 1));
    }

    // Replaces the progressive rows (the trigger numbers them).
    void setProgressive(const std::vector<std::array<const char*, 3>>& rows)
    {
        exec("delete from INSS where TIPO_CALCULO_IN = 'R'");
        for (const auto& r : rows)
            exec("insert into INSS (ID_IN, VALOR_IN, ALIQUOTA_IN, VALOR_TETO_IN, TIPO_CALCULO_IN) "
                 "values (0, :V, :A, :T, 'R')",
                 {{"V", fb::Value::decimalFromText(r[0])},
                  {"A", fb::Value::decimalFromText(r[1])},
                  {"T", fb::Value::decimalFromText(r[2])}});
    }

    std::vector<calculation::InssBracket> single;
    std::vector<calculation::InssBracket> progressive;
};

}  // namespace

TEST_F(InssTest, DeliveredBracketsAreRead)
{
    ASSERT_EQ(single.size(), 3u);
    ASSERT_EQ(progressive.size(), 4u);
    EXPECT_DOUBLE_EQ(single[1].limit, 2079.50);
    EXPECT_DOUBLE_EQ(progressive[0].rate, 7.5);
    EXPECT_DOUBLE_EQ(progressive[3].ceiling, 415.33);
}

TEST_F(InssTest, ProgressiveTableOfThePensionReform)
{
    const struct {
        double base;
        double contribution;
    } cases[] = {
        {3000.00, 281.64},   // 78.38 + 94.01 + 109.25
        {1045.00, 78.38},    // first bracket complete, the walk stops
        {1000.00, 75.00},    // below the first limit
        {1500.00, 119.33},   // salaries of 2020 with their known contributions
        {2000.00, 164.33},
        {2089.60, 172.39},
        {5000.00, 558.95},
        {6101.06, 713.10},   // exactly the ceiling
        {10000.00, 713.10},  // above it: the complete ceiling contribution
        {0.00, 0.00},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(InssTable::Progressive(progressive, c.base), c.contribution) << c.base;
}

TEST_F(InssTest, ProgressiveTableOf2024)
{
    setProgressive({{{"1412.00", "7.5", "105.90"}},
                    {{"2666.68", "9", "112.92"}},
                    {{"4000.03", "12", "160.00"}},
                    {{"7786.02", "14", "530.04"}}});
    const auto brackets = InssTable::LoadProgressive(dm.connection());
    EXPECT_DOUBLE_EQ(InssTable::Progressive(brackets, 1412.00), 105.90);
    EXPECT_DOUBLE_EQ(InssTable::Progressive(brackets, 3000.00), 258.82);
    EXPECT_DOUBLE_EQ(InssTable::Progressive(brackets, 5000.00), 518.82);
}

TEST_F(InssTest, SingleRateTable)
{
    const struct {
        double base;
        double contribution;
    } cases[] = {
        {1000.00, 80.00},
        {1247.70, 99.816},  // exactly a limit: that bracket's rate on the whole base
        {1247.71, 112.2939},
        {2079.50, 187.155},
        {4159.00, 457.49},
        {5000.00, 457.49},  // above the last limit: last rate x last limit
    };
    for (const auto& c : cases)
        EXPECT_NEAR(InssTable::SingleRate(single, c.base), c.contribution, 1e-9) << c.base;
    EXPECT_EQ(InssTable::SingleRate({}, 3000.0), 0.0);
}

TEST_F(InssTest, EmptyProgressiveTableIsAnError)
{
    exec("delete from INSS where TIPO_CALCULO_IN = 'R'");
    try {
        InssTable::LoadProgressive(dm.connection());
        FAIL();
    } catch (const core::CalcError& e) {
        EXPECT_EQ(e.message(), "Erro ao Pesquisar as Faixas de INSS do cálculo pela Reforma.");
    }
    addEmployee(1, QDate(2020, 1, 1), "3000.00");
    calculation::TFuncoes funcoes(dm);
    funcoes.PrepareContext(1, QDate(2023, 3, 1), QDate(2023, 3, 31));
    EXPECT_THROW(funcoes.CalcInssReform(), core::CalcError);
    EXPECT_EQ(funcoes.CalcInssTable().debit.raw(), 3000 * 11 * 100);  // the single-rate rows are still there
}

TEST_F(InssTest, CalculationsOfTheContext)
{
    addEmployee(1, QDate(2020, 3, 10), "3000.00");
    addEmployee(2, QDate(2020, 3, 10), "3000.00");
    addFixedEntry(2, 9084);  // triennium
    calculation::TFuncoes funcoes(dm);

    funcoes.PrepareContext(1, QDate(2023, 3, 1), QDate(2023, 3, 31));
    core::CalcResult r = funcoes.CalcInssReform();
    EXPECT_EQ(r.entryType, 7);
    EXPECT_EQ(r.date, QDate(2023, 3, 1));
    EXPECT_EQ(r.debit.raw(), 2816400);
    EXPECT_TRUE(r.credit.isZero());
    EXPECT_TRUE(r.quantity.isZero());

    // The base includes the triennium: 3000 + 3% = 3090.
    funcoes.PrepareContext(2, QDate(2023, 3, 1), QDate(2023, 3, 31));
    EXPECT_DOUBLE_EQ(funcoes.InssBase(), 3090.0);
    EXPECT_EQ(funcoes.CalcInssReform().debit.raw(), 2924400);  // 78.38 + 94.01 + 120.05
    EXPECT_EQ(funcoes.CalcInssTable().debit.raw(), 3399000);   // 11% of 3090, four decimals

    // The flat percentage leaves the triennium out and keeps four decimals.
    setParam("INSS", "7,5");
    funcoes.PrepareContext(2, QDate(2023, 3, 1), QDate(2023, 3, 20));
    r = funcoes.CalcInssPercent();
    EXPECT_EQ(r.entryType, 7);
    EXPECT_EQ(r.debit, core::Currency::fromDouble(7.5 * (20 * 3000.0 / 31) / 100));
    EXPECT_EQ(r.debit.raw(), 1451613);  // 145,1613
    setParam("INSS", "");
    funcoes.PrepareContext(2, QDate(2023, 3, 1), QDate(2023, 3, 31));
    EXPECT_TRUE(funcoes.CalcInssPercent().debit.isZero());
}

TEST_F(InssTest, DatedTablesByCompetence)
{
    struct Case {
        const char* salary;
        QDate start;  // a whole month from here
        const char* contribution;
    };
    const Case cases[] = {
        {"3000.00", QDate(2023, 3, 1), "281.64"},    // before every dated set: the rows without a date
        {"3000.00", QDate(2024, 6, 1), "258.82"},
        {"3000.00", QDate(2025, 12, 1), "253.41"},
        {"3000.00", QDate(2026, 1, 1), "248.60"},
        // 2026, just around each limit; slices summed exactly and rounded once.
        {"1620.99", QDate(2026, 1, 1), "121.57"},
        {"1621.00", QDate(2026, 1, 1), "121.58"},    // 121,575: half a centavo rounds up
        {"1621.01", QDate(2026, 1, 1), "121.58"},
        {"2902.83", QDate(2026, 1, 1), "236.94"},
        {"2902.84", QDate(2026, 1, 1), "236.94"},    // slices rounded one by one would give 236,95
        {"2902.85", QDate(2026, 1, 1), "236.94"},
        {"4354.26", QDate(2026, 1, 1), "411.11"},
        {"4354.27", QDate(2026, 1, 1), "411.11"},
        {"4354.28", QDate(2026, 1, 1), "411.11"},
        {"8475.54", QDate(2026, 1, 1), "988.09"},
        {"8475.55", QDate(2026, 1, 1), "988.09"},    // the 2026 ceiling (988,10 slice by slice)
        {"8475.56", QDate(2026, 1, 1), "988.09"},
        {"20000.00", QDate(2026, 1, 1), "988.09"},   // above it: the ceiling's contribution
        {"8475.55", QDate(2025, 12, 1), "951.63"},   // 2025: above its ceiling of 8157,41
    };
    int code = 0;
    for (const Case& c : cases)
        addEmployee(++code, QDate(2020, 1, 1), c.salary);

    calculation::TFuncoes funcoes(dm);
    auto check = [&](const char* how) {
        int employee = 0;
        for (const Case& c : cases) {
            funcoes.PrepareContext(++employee, c.start, c.start.addMonths(1).addDays(-1));
            EXPECT_EQ(funcoes.CalcInssReform().debit, money(c.contribution))
                << how << " " << c.salary << " " << c.start.toString("MM/yyyy").toStdString();
        }
    };
    check("one by one");
    {
        // A generation run reads the brackets once and still picks the set
        // of each period.
        calculation::TFuncoes::BatchScope batch(funcoes);
        check("in a batch");
    }
}

TEST_F(InssTest, RowsWithoutADateOnlyWhenNoDatedSetApplies)
{
    addEmployee(1, QDate(2020, 1, 1), "3000.00");
    calculation::TFuncoes funcoes(dm);
    // Without the undated rows, a period before the first dated set has no table.
    exec("delete from INSS where TIPO_CALCULO_IN = 'R' and VIGENCIA_IN is null");
    funcoes.PrepareContext(1, QDate(2023, 12, 1), QDate(2023, 12, 31));
    try {
        funcoes.CalcInssReform();
        FAIL() << "no set applies to 12/2023";
    } catch (const core::CalcError& e) {
        EXPECT_EQ(e.message(), InssTable::noProgressiveBracketsMessage());
    }
    funcoes.PrepareContext(1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(funcoes.CalcInssReform().debit, money("258.82"));

    // The single-rate table follows the same rule.
    exec("insert into INSS (ID_IN, VALOR_IN, ALIQUOTA_IN, TIPO_CALCULO_IN, VIGENCIA_IN) values (0, 5000, 10, null, '2025-01-01')");
    funcoes.PrepareContext(1, QDate(2024, 12, 1), QDate(2024, 12, 31));
    EXPECT_EQ(funcoes.CalcInssTable().debit.raw(), 3000 * 11 * 100);  // 11% of the rows without a date
    funcoes.PrepareContext(1, QDate(2025, 1, 1), QDate(2025, 1, 31));
    EXPECT_EQ(funcoes.CalcInssTable().debit.raw(), 3000 * 10 * 100);

    // Sets of one date are picked whole, by limit, whatever the row order.
    const std::vector<calculation::InssBracket> rows = {
        {2000, 9, 0, QDate(2026, 1, 1)}, {1000, 7.5, 0, QDate(2026, 1, 1)}, {900, 8, 0, QDate()},
        {3000, 12, 0, QDate(2026, 2, 1)}};
    const auto set = InssTable::SetFor(rows, QDate(2026, 1, 31));
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].limit, 1000);
    EXPECT_EQ(set[1].limit, 2000);
    EXPECT_EQ(InssTable::SetFor(rows, QDate(2026, 2, 1)).size(), 1u);
    EXPECT_EQ(InssTable::SetFor(rows, QDate(2025, 12, 31)).front().limit, 900);
}
