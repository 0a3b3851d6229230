/*
 * Tests the TEquacao formula evaluator. The deepest parenthesised group is reduced first. Inside a
 * group, operators apply strictly left to right with no precedence. Numbers use the comma as
 * decimal separator, and the final result is rounded to two places. Intermediate results are
 * written back into the text in a general number format. Bad input raises core::CalcError, while a
 * negative intermediate result ends in a recorded error dialog.
 */
#include "Util/TEquacao.h"
#include "core/CalcError.h"
#include "core/Dialogs.h"

#include <gtest/gtest.h>

namespace {

struct FormulaCase {
    const char* formula;
    double expected;
};

class FormulaValues : public ::testing::TestWithParam<FormulaCase> {};

}  // namespace

TEST_P(FormulaValues, EvaluatesWithoutPrecedenceInsideAGroup)
{
    // DialogRecorder collects the dialogs raised while it exists; an empty list shows the
    // evaluation raised none.
    core::DialogRecorder dialogs;
    EXPECT_DOUBLE_EQ(TEquacao().CalculaEquacao(QString::fromUtf8(GetParam().formula)), GetParam().expected);
    EXPECT_TRUE(dialogs.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaValues,
    ::testing::Values(FormulaCase{"2 + 3 * 4", 20.0},            // strictly left to right
                      FormulaCase{"2+3*4", 20.0},                // spaces are not needed
                      FormulaCase{"2 + (3 * 4)", 14.0},
                      FormulaCase{"(10 - 4) / 2", 3.0},
                      FormulaCase{"((1 + 1) * (2 + 2))", 8.0},
                      FormulaCase{"(1 + (2 * 3)) - 4", 3.0},
                      FormulaCase{"3 * (2 + 1)", 9.0},
                      FormulaCase{"(2000,00 / 220) * 1,5", 13.64},  // the overtime example
                      FormulaCase{"2000,00/220*1,5", 13.64},
                      FormulaCase{"1,234", 1.23},                // a single number, rounded
                      FormulaCase{"1,235", 1.24},                // half away from zero
                      FormulaCase{"  7  ", 7.0},
                      FormulaCase{"10 / 4", 2.5},
                      FormulaCase{"1 / 3 * 3", 1.0}));

TEST(TEquacao, NormalizesSpacesAroundOperators)
{
    // Operators get one blank on each side and the blanks just inside parentheses go, so "-3"
    // turns into "- 3", the form later rejected before a number.
    EXPECT_EQ(TEquacao::Normalize("(2000,00/220)*1,5"), "(2000,00 / 220) * 1,5");
    EXPECT_EQ(TEquacao::Normalize(" ( 1 +2 ) "), "(1 + 2)");
    EXPECT_EQ(TEquacao::Normalize("-3"), "- 3");
}

TEST(TEquacao, GroupStartIsTheLastParenthesisAtTheGreatestDepth)
{
    const QString text = "((1 + 1) * (2 + 2))";
    EXPECT_EQ(TEquacao::GroupStart(text), text.indexOf("(2 + 2)"));
    // In "(1 + (2 * 3)) - 4" the inner "(" at index 5 is the deepest; text with no parenthesis
    // gives 0.
    EXPECT_EQ(TEquacao::GroupStart("(1 + (2 * 3)) - 4"), 5);
    EXPECT_EQ(TEquacao::GroupStart("1 + 2"), 0);
}

TEST(TEquacao, IntermediateResultsAreWrittenBackInTheGeneralFormat)
{
    // Written back with 15 significant digits, and very small values in exponent form such as
    // 1E-5.
    EXPECT_EQ(TEquacao::EvaluateFlat("(2000,00 / 220)"), "9,09090909090909");
    EXPECT_EQ(TEquacao::EvaluateFlat("1 / 3"), "0,333333333333333");
    EXPECT_EQ(TEquacao::EvaluateFlat("(2 - 5)"), "-3");
    EXPECT_EQ(TEquacao::EvaluateFlat("-3 * 2"), "-6");
    EXPECT_EQ(TEquacao::EvaluateFlat("1 / 100000"), "1E-5");
    // An operator at the end reuses the right neighbour of the operator
    // before it: 2 + 3 gives 5, then 5 - 5.
    EXPECT_EQ(TEquacao::EvaluateFlat("2 + 3 -"), "0");
}

TEST(TEquacao, NegativeIntermediateResultRunsIntoTheCycleLimit)
{
    core::DialogRecorder dialogs;
    // The negative intermediate -3 makes the evaluation hit its cycle limit: one error dialog is
    // shown, yet the result returned is still -6.
    EXPECT_DOUBLE_EQ(TEquacao().CalculaEquacao("(2 - 5) * 2"), -6.0);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "error");
    EXPECT_EQ(dialogs.entries[0].text,
              "A formula para o calculo dessa operação deve estar errada! Verifique se existe espaçamento entre os "
              "numeros e o operador.");
}

TEST(TEquacao, BadFormulasRaiseErrorsForTheOperator)
{
    core::DialogRecorder dialogs;
    const struct {
        const char* formula;
        const char* message;
    } cases[] = {
        {"SALARIO * 2", "'SALARIO' não é um valor numérico válido."},  // a word nobody replaced
        {"2000,00 * -1", "'-' não é um valor numérico válido."},       // minus sign before a number
        {"2 * * 3", "'*' não é um valor numérico válido."},             // two operators in a row
        {"1.5 * 2", "'1.5' não é um valor numérico válido."},          // the decimal separator is the comma
        {"1 / 0", "Divisão por zero."},
        {"10 / (2 - 2)", "Divisão por zero."},
    };
    // A formula that returns instead of throwing counts as a failure; the message must match
    // exactly.
    for (const auto& c : cases) {
        try {
            TEquacao().CalculaEquacao(QString::fromUtf8(c.formula));
            ADD_FAILURE() << c.formula << " did not fail";
        } catch (const core::CalcError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.formula;
        }
    }
}
