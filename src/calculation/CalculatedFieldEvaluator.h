#pragma once

#include "calculation/CalculatedFieldVariables.h"
#include "core/Currency.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace calculation {

class TFuncoes;

// Evaluates the formulas of the calculated fields: bracketed tokens
// ("[SALDIA][*][DIASTRAB]", "[3][*]([1][+][2])") computed in fixed point
// with four decimals. Inside one group every [*] applies first, then every
// [/], then [+], then [-], each from left to right; parentheses make groups
// that are computed first and take their place in the enclosing group.
class CalculatedFieldEvaluator {
public:
    explicit CalculatedFieldEvaluator(CalculatedFieldVariables variables) : variables_(std::move(variables)) {}

    // The formula's value times 10000. Unknown words, operators without an
    // operand and unbalanced parentheses raise core::CalcError::notANumber
    // (or a message on the parentheses); division by zero
    // core::CalcError::divisionByZero. An empty formula is 0.
    core::Currency Evaluate(const QString& formula) const;

    // One entry of a group: a token's text (without its brackets, variables
    // already replaced by their values) or a nested group, by its index.
    struct Item {
        QString text;
        int child = -1;
    };
    // A group of the formula: its key (depth and group counter, "0101" for
    // the outermost) and its entries in order.
    struct Group {
        int depth = 1;
        int counter = 1;
        std::vector<Item> items;
        QString key() const;
    };
    std::vector<Group> Parse(const QString& formula) const;

    // The bracketed text a variable becomes ("[33,3333333]"), or nothing
    // when the token is not a variable name.
    std::optional<QString> Substitute(const QString& token) const;

    // One group's tokens (numbers and operators, without brackets) reduced
    // by the operator order; the value times 10000.
    static qint64 EvaluateTokens(QStringList tokens);
    // Fixed-point value as the formula text writes it: "1,5", "-3".
    static QString FixedText(qint64 raw);

    static const QStringList& variableNames();

private:
    CalculatedFieldVariables variables_;
};

// The value of a calculated-field formula with the variables of the
// payroll routines.
core::Currency EvaluateCalculatedField(const QString& formula, const TFuncoes& funcoes);
core::Currency EvaluateCalculatedField(const QString& formula, const CalculatedFieldVariables& variables);

}  // namespace calculation
