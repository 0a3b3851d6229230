/*
 * Checks the calculated-field formulas and their storage. A formula is a run of bracketed tokens
 * with optional parentheses, and EvaluateCalculatedField returns a fixed-point value whose raw()
 * is the value times 10000. Variables come either from a CalculatedFieldVariables value or from a
 * TFuncoes whose FieldVariables the routines fill. The store tests run on the CalcDatabaseTest
 * database: codes are numbered per company, Open is refused for a wrong company or during an edit,
 * and Delete asks first through the recorded dialogs.
 */
#include "calculation/CalculatedFieldEvaluator.h"
#include "calculation/CalculatedFieldStore.h"
#include "calculation/TFuncoes.h"
#include "core/CalcError.h"
#include "core/Dialogs.h"
#include "core/RecordSet.h"

#include "CalcTestDatabase.h"

#include <gtest/gtest.h>

using calculation::CalculatedFieldEvaluator;
using calculation::CalculatedFieldVariables;
using calculation::EvaluateCalculatedField;

namespace {

// Fixed values chosen so each variable test below has an exact expected number.
CalculatedFieldVariables sampleVariables()
{
    CalculatedFieldVariables v;
    v.daysWorked = 20;
    v.monthsWorked = 7;
    v.noticeDaysWorked = 26;
    v.realSalary = 1000;
    v.dailySalary = 1000.0 / 30;  // 33,3333333 as the formula sees it
    v.salaryMonthsWorked = 583.33;
    v.salaryDiv12 = 83.3333333;
    v.monthsWorkedInYear = 5;
    return v;
}

// Comparing the raw integer keeps the expected values exact, with no floating-point tolerance.
qint64 evaluate(const QString& formula, const CalculatedFieldVariables& v = sampleVariables())
{
    return EvaluateCalculatedField(formula, v).raw();
}

}  // namespace

TEST(CalculatedField, OperatorOrderAndGroups)
{
    const struct {
        const char* formula;
        qint64 raw;  // value x 10000
    } cases[] = {
        {"[8][-][2][+][1]", 50000},          // addition before subtraction
        {"[2][+][3][*][4]", 140000},         // multiplication first
        {"[3][*]([1][+][2])", 90000},        // inner group joined behind [3][*]
        {"([1][+][2])[*][3]", 90000},        // ... and in front of [*][3]
        {"[2][*]([1][+][1])[+][3]", 70000},  // text on both sides of a group
        {"([1][+][1])[*]([2][+][2])", 80000},
        {"[1][+](([2][*][3])[+][4])", 110000},  // nested two deep
        {"[10][/][4]", 25000},
        {"[1][/][3]", 3333},                  // four decimals
        {"[2][/][3]", 6667},
        {"[1][/][3][*][3]", 1111},            // [*] before [/]: 1 / 9
        {"[0,00005][+][0]", 0},               // ties to even: 0,5 -> 0
        {"[0,00015][+][0]", 2},               // 1,5 -> 2
        {"[2][-][5]", -30000},
        {"([2][-][5])[*][2]", -60000},
        {"[7]", 70000},
        {"", 0},
        {"texto fora dos colchetes [5] é ignorado", 50000},
        {"[1,5]\n[*]\n[2]", 30000},
    };
    // The failing formula is printed next to the mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(evaluate(QString::fromUtf8(c.formula)), c.raw) << c.formula;
}

TEST(CalculatedField, VariablesAreSubstitutedWithSevenDecimals)
{
    // Operands become four-decimal values first: 33,3333 x 20 = 666,666.
    EXPECT_EQ(evaluate("[SALDIA][*][DIASTRAB]"), 6666660);
    // 1000 / 7 = 142,8571428..., kept to four decimals and rounded: 1428571.
    EXPECT_EQ(evaluate("[SALREAL][/][MESESTRAB]"), 1428571);  // 142,857142...
    // 83,3333 x 5 = 416,6665, raw 4166665; had all seven decimals been used, 416,6666665 would
    // round to 4166667.
    EXPECT_EQ(evaluate("[SALDIV12][*][MESESTRABNOANO]"), 4166665);

    CalculatedFieldEvaluator evaluator(sampleVariables());
    // A known name comes back bracketed, with seven decimals and a comma; an unknown name gives no
    // value, so it stays text and later fails as non-numeric.
    EXPECT_EQ(evaluator.Substitute("SALDIA").value(), "[33,3333333]");
    EXPECT_FALSE(evaluator.Substitute("SALARIO").has_value());

    // Notice days: mode "1" turns exactly 26 into 30 for [DIASTRABAP] and
    // caps [DIASTRABAVISOPREVIO] at 26.
    CalculatedFieldVariables v = sampleVariables();
    v.noticeMode = "1";
    EXPECT_EQ(evaluate("[DIASTRABAP]", v), 300000);
    v.noticeDaysWorked = 28;
    // Only exactly 26 becomes 30, so 28 passes through unchanged.
    EXPECT_EQ(evaluate("[DIASTRABAP]", v), 280000);
    EXPECT_EQ(evaluate("[DIASTRABAVISOPREVIO]", v), 260000);
    v.noticeMode.clear();
    // Without mode "1" the cap no longer applies and 28 is kept.
    EXPECT_EQ(evaluate("[DIASTRABAVISOPREVIO]", v), 280000);
}

TEST(CalculatedField, GroupKeysFollowDepthAndCounter)
{
    // Each key is two digits of depth followed by two digits of counter: the outer text is 0101,
    // and the two parenthesised groups sit at depth 02 with the counter continuing to 02 and 03.
    const auto groups = CalculatedFieldEvaluator(sampleVariables()).Parse("[3][*]([1][+][2])[+]([4])");
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].key(), "0101");
    EXPECT_EQ(groups[1].key(), "0202");
    EXPECT_EQ(groups[2].key(), "0203");
}

TEST(CalculatedField, BadFormulasRaiseErrors)
{
    const struct {
        const char* formula;
        const char* message;
    } cases[] = {
        {"[SALARIO][*][2]", "'SALARIO' não é um valor numérico válido."},
        {"[2][*]", "'[*]' não é um valor numérico válido."},
        {"[2][+][-][3]", "'-' não é um valor numérico válido."},
        {"[1][2]", "'[1][2]' não é um valor numérico válido."},
        {"[2][/][0]", "Divisão por zero."},
        {"[2][/]([1][-][1])", "Divisão por zero."},
        {"([1][+][2]", "A fórmula tem parênteses sem par."},
        {"[1])", "A fórmula tem parênteses sem par."},
        {"[1][+][2", "'[2' não é um valor numérico válido."},
    };
    // Each formula must throw core::CalcError with exactly this message; one that returns a value
    // is reported as a failure, and any other exception fails the test.
    for (const auto& c : cases) {
        try {
            evaluate(QString::fromUtf8(c.formula));
            ADD_FAILURE() << c.formula << " did not fail";
        } catch (const core::CalcError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.formula;
        }
    }
}

namespace {

// Company 1 is selected up front because the store numbers its codes within the current company.
class CalculatedFieldStoreTest : public calc_test::CalcDatabaseTest {
protected:
    void SetUp() override
    {
        CalcDatabaseTest::SetUp();
        dm.CurrentCompany = 1;
    }

    // The value contains a line break, as typed into a memo; Store returns the code it assigned.
    int storeNew(const QString& description)
    {
        store.Append();
        store.records().setValue("DESCRICAO_CC", description);
        store.records().setValue("VALOR_CC", QString("[SALDIA]\n[*][DIASTRAB]"));
        store.records().setValue("MULTIPLICARQTDE_CC", QString("N"));
        return store.Store();
    }

    calculation::CalculatedFieldStore store{dm};
};

}  // namespace

TEST_F(CalculatedFieldStoreTest, CodesArePerCompany)
{
    EXPECT_EQ(storeNew("PRIMEIRO"), 1);
    EXPECT_EQ(storeNew("SEGUNDO"), 2);
    dm.CurrentCompany = 2;
    // In company 2 numbering starts again at 1.
    EXPECT_EQ(storeNew("OUTRA EMPRESA"), 1);

    const auto rows = dm.connection().query(
        "select EMPRESA_CC, CODIGO_CC, DESCRICAO_CC, VALOR_CC from CAMPO_CALCULADO order by EMPRESA_CC, CODIGO_CC");
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[2][0].toInt(), 2);
    EXPECT_EQ(rows.rows[2][1].toInt(), 1);
    // The line break survives storage unchanged.
    EXPECT_EQ(rows.rows[0][3].toString(), "[SALDIA]\n[*][DIASTRAB]");
}

TEST_F(CalculatedFieldStoreTest, OpenEditCancelAndDelete)
{
    storeNew("PRIMEIRO");
    store.Close();
    // Code 0 and a code never stored both fail to open.
    EXPECT_FALSE(store.Open(0));
    EXPECT_FALSE(store.Open(7));
    ASSERT_TRUE(store.Open(1));
    EXPECT_EQ(store.records().value("DESCRICAO_CC").toString(), "PRIMEIRO");
    dm.CurrentCompany = 2;
    EXPECT_FALSE(store.Open(1));  // another company's field
    dm.CurrentCompany = 1;
    ASSERT_TRUE(store.Open(1));

    ASSERT_TRUE(store.Edit());
    EXPECT_FALSE(store.Open(1));  // not while editing
    store.records().setValue("DESCRICAO_CC", QString("MUDOU"));
    // Cancel puts back the value read from the database.
    store.Cancel();
    EXPECT_EQ(store.records().value("DESCRICAO_CC").toString(), "PRIMEIRO");

    ASSERT_TRUE(store.Edit());
    store.records().setValue("DESCRICAO_CC", QString("MUDOU"));
    // Storing an edit keeps the code.
    EXPECT_EQ(store.Store(), 1);
    EXPECT_EQ(dm.connection().query("select DESCRICAO_CC from CAMPO_CALCULADO").scalar(0).toString(), "MUDOU");

    core::DialogRecorder dialogs;
    // The answers are consumed in order: "no" keeps the row, "yes" deletes it; both questions
    // carry the same text.
    dialogs.answers = {false, true};
    EXPECT_FALSE(store.Delete());
    EXPECT_EQ(dm.connection().query("select count(*) from CAMPO_CALCULADO").scalar(0).toInt(), 1);
    EXPECT_TRUE(store.Delete());
    EXPECT_EQ(dialogs.texts(), QStringList({"Tem certeza que deseja excluir esse campo?",
                                            "Tem certeza que deseja excluir esse campo?"}));
    EXPECT_EQ(dm.connection().query("select count(*) from CAMPO_CALCULADO").scalar(0).toInt(), 0);
}

TEST_F(CalculatedFieldStoreTest, TheRoutinesVariablesFeedTheFormulas)
{
    calculation::TFuncoes funcoes(dm);
    // A fresh TFuncoes has zero in both variables, so the product is 0.
    EXPECT_EQ(EvaluateCalculatedField("[SALDIA][*][DIASTRAB]", funcoes).raw(), 0);  // nothing fills them yet
    funcoes.FieldVariables.dailySalary = 50;
    funcoes.FieldVariables.daysWorked = 3;
    // 50 x 3 = 150, raw 1500000.
    EXPECT_EQ(EvaluateCalculatedField("[SALDIA][*][DIASTRAB]", funcoes).raw(), 1500000);
}
