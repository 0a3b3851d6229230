#pragma once

#include <QString>
#include <QStringList>

namespace core {
class DialogService;
}

// The overtime-formula evaluator. A formula is a text of numbers written
// with the decimal comma, the operators + - * /, parentheses and spaces.
// It is evaluated by rewriting the text: one innermost group per cycle is
// computed and its result written back, until no operator is left. Inside
// a group the operators apply strictly from left to right, without
// precedence: 2 + 3 * 4 is 20. Stored formulas rely on these rules.
class TEquacao {
public:
    static constexpr int kMaxCycles = 100;

    // The formula's value rounded to two decimals (half away from zero).
    // A token that is not a number raises core::CalcError::notANumber, a
    // division by zero core::CalcError::divisionByZero. More than 100
    // cycles show the error message and the text is read as it stands.
    double CalculaEquacao(const QString& formula) const;

    // Spaces removed, then one space on each side of every operator.
    static QString Normalize(const QString& formula);
    // Index of the group start: the last "(" at the greatest depth, or 0.
    static qsizetype GroupStart(const QString& text);
    // One group without parentheses, operators applied by the four passes;
    // the remaining tokens joined with line breaks.
    static QString EvaluateFlat(const QString& group);

    static QString cycleLimitMessage();

private:
    static bool hasOperator(const QString& text);
    static void operatorPass(QStringList& tokens);
};
