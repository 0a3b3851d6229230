#include "calculation/InssTable.h"
#include "calculation/TFuncoes.h"
#include "core/CalcError.h"

#include "CalcTestDatabase.h"

#include <gtest/gtest.h>

using calculation::InssTable;

namespace {

class InssTest : public calc_test::CalcDatabaseTest {
protected:
    void SetUp() override
    {
        CalcDatabaseTest::SetUp();
        single = InssTable::LoadSingleRate(dm.connection());
        progressive = InssTable::LoadProgressive(dm.connection());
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
