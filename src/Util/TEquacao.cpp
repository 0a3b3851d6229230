/*
 * Evaluates a formula text by rewriting it: Normalize spaces out the operators, then each cycle
 * GroupStart finds the innermost group and EvaluateFlat reduces it to its result, which replaces
 * the group in the text. The cycles repeat until hasOperator finds no operator left. Inside a
 * group, operatorPass chains operators left to right by writing each result into the right
 * operand's token, so "(2 + 3) * 4" becomes "5 * 4" and then "20". The number of cycles is capped
 * by kMaxCycles, and the final text is read as a number and rounded to two decimals.
 */
#include "Util/TEquacao.h"

#include "core/CalcError.h"
#include "core/Dialogs.h"
#include "core/NumberText.h"
#include "core/Rounding.h"

#include <QRegularExpression>

namespace {

bool isOperatorChar(QChar c) { return c == u'-' || c == u'+' || c == u'/' || c == u'*'; }

bool isOperatorToken(const QString& token)
{
    return token.size() == 1 && isOperatorChar(token[0]);
}

// Only the four operator characters reach here, so the default branch is division, and a zero
// divisor throws before anything is divided.
double apply(double left, QChar op, double right)
{
    switch (op.unicode()) {
    case '+':
        return left + right;
    case '-':
        return left - right;
    case '*':
        return left * right;
    default:
        if (right == 0.0)
            throw core::CalcError::divisionByZero();
        return left / right;
    }
}

}  // namespace

QString TEquacao::cycleLimitMessage()
{
    return QStringLiteral("A formula para o calculo dessa operação deve estar errada! Verifique se existe "
                          "espaçamento entre os numeros e o operador.");
}

// Example: "2+3*(4-1)" becomes "2 + 3 * (4 - 1)"; these spaces are what EvaluateFlat later splits
// the tokens on.
QString TEquacao::Normalize(const QString& formula)
{
    QString compact = formula;
    compact.remove(u' ');
    QString out;
    out.reserve(compact.size() * 2);
    for (const QChar c : compact) {
        if (isOperatorChar(c)) {
            out += u' ';
            out += c;
            out += u' ';
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

bool TEquacao::hasOperator(const QString& text)
{
    for (const QChar c : text)
        if (isOperatorChar(c))
            return true;
    return false;
}

// Ties go to the later "(" because the test is >=. In "(1 + (2 * 3)) + (4 - 1)" the "(" at index
// 5, opened at depth 1, wins over the one at 16, opened at depth 0. With no parenthesis at all the
// start stays 0, which is the whole text.
qsizetype TEquacao::GroupStart(const QString& text)
{
    qsizetype start = 0;
    int depth = 0;
    int highest = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'(') {
            if (depth >= highest) {
                start = i;
                highest = depth;
            }
            ++depth;
        } else if (text[i] == u')') {
            --depth;
        }
    }
    return start;
}

void TEquacao::operatorPass(QStringList& tokens)
{
    // The neighbour indexes live for the whole pass: an operator at either
    // end leaves the other index as an earlier operator set it.
    const qsizetype count = tokens.size();
    qsizetype left = -1;
    qsizetype right = -1;
    for (qsizetype pos = 0; pos < count; ++pos) {
        if (!isOperatorToken(tokens[pos]))
            continue;
        if (pos > 0)
            left = pos - 1;
        if (pos < count - 1)
            right = pos + 1;
        // An operator is applied only once both neighbours exist. Its result goes into the right
        // token, so the next operator takes it as its left operand, which gives the strict
        // left-to-right order: 2 + 3 * 4 is 5 * 4, then 20.
        if (left != -1 && right != -1) {
            const double a = core::NumberText::ToFloat(tokens[left]);
            const double b = core::NumberText::ToFloat(tokens[right]);
            const double result = apply(a, tokens[pos][0], b);
            tokens[pos].clear();
            tokens[left].clear();
            tokens[right] = core::NumberText::GeneralText(result);
        }
    }
    tokens.removeAll(QString());
}

QString TEquacao::EvaluateFlat(const QString& group)
{
    QString text = group;
    text.remove(u'(').remove(u')');
    text = text.trimmed();
    static const QRegularExpression separators(QStringLiteral("[\\x00-\\x20]+"));
    QStringList tokens = text.split(separators, Qt::SkipEmptyParts);
    for (int pass = 0; pass < 4; ++pass)
        operatorPass(tokens);
    return tokens.join(u'\n');
}

double TEquacao::CalculaEquacao(const QString& formula) const
{
    QString text = Normalize(formula);
    int cycles = 0;
    do {
        if (++cycles > kMaxCycles) {
            core::Dialogs::ShowError(cycleLimitMessage());
            break;
        }
        const qsizetype start = GroupStart(text);
        // Without a closing parenthesis after the start, the group runs to the end of the text.
        const qsizetype close = text.indexOf(u')', start);
        const qsizetype end = close < 0 ? text.size() : close + 1;
        const QString result = EvaluateFlat(text.mid(start, end - start));
        text = text.left(start) + result + text.mid(end);
    } while (hasOperator(text));
    return core::RoundTo2(core::NumberText::ToFloat(text));
}
