/*
 * Turns a calculated-field formula into a fixed-point value. Parse walks the text once, building
 * nested groups whose tokens already have variables replaced through Substitute. Evaluate then
 * reduces the groups deepest first with EvaluateTokens, and each result goes back into its parent
 * as FixedText text, to be read again like any written number. Arithmetic runs on 128-bit
 * intermediates and is narrowed back to qint64.
 */
#include "calculation/CalculatedFieldEvaluator.h"

#include "calculation/TFuncoes.h"
#include "core/CalcError.h"
#include "core/NumberText.h"

#include <algorithm>
#include <limits>

namespace calculation {

namespace {

using core::CalcError;

const QString kUnbalanced = QStringLiteral("A fórmula tem parênteses sem par.");

// Narrows a 128-bit intermediate to qint64; a result outside that range raises
// CalcError::outOfRange instead of wrapping.
qint64 checked(__int128 value)
{
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        throw CalcError::outOfRange();
    return qint64(value);
}

// num / den rounded to the nearest integer, ties to even.
qint64 divideRounded(__int128 num, __int128 den)
{
    // C++ division truncates toward zero, so the remainder carries num's sign and the tie test
    // compares twice its magnitude with |den|. Example: 7/2 is 3 rem 1, a tie with odd 3, so 4;
    // 5/2 stays 2; -7/2 is -3, a tie, and the differing signs step it to -4.
    __int128 quotient = num / den;
    const __int128 remainder = num % den;
    if (remainder != 0) {
        const __int128 twice = 2 * (remainder < 0 ? -remainder : remainder);
        const __int128 absDen = den < 0 ? -den : den;
        if (twice > absDen || (twice == absDen && quotient % 2 != 0))
            quotient += ((num < 0) != (den < 0)) ? -1 : 1;
    }
    return checked(quotient);
}

qint64 applyOperator(QChar op, qint64 a, qint64 b)
{
    // Both operands are values times the scale, so a product is divided by it once and a dividend
    // multiplied by it once: 1,5 [*] 2 is 15000 x 20000 / 10000 = 30000, read as 3.
    constexpr __int128 scale = core::Currency::kScale;
    switch (op.unicode()) {
    case '*':
        return divideRounded(__int128(a) * b, scale);
    case '/':
        if (b == 0)
            throw CalcError::divisionByZero();
        return divideRounded(__int128(a) * scale, b);
    case '+':
        return checked(__int128(a) + b);
    default:
        return checked(__int128(a) - b);
    }
}

}  // namespace

QString CalculatedFieldEvaluator::Group::key() const
{
    return QStringLiteral("%1%2").arg(depth, 2, 10, QChar(u'0')).arg(counter, 2, 10, QChar(u'0'));
}

const QStringList& CalculatedFieldEvaluator::variableNames()
{
    static const QStringList names{QStringLiteral("DIASTRAB"),       QStringLiteral("MESESTRAB"),
                                   QStringLiteral("DIASTRABAP"),     QStringLiteral("DIASTRABAVISOPREVIO"),
                                   QStringLiteral("SALREAL"),        QStringLiteral("SALDIA"),
                                   QStringLiteral("SALMESTRAB"),     QStringLiteral("SALDIV12"),
                                   QStringLiteral("MESESTRABNOANO")};
    return names;
}

std::optional<QString> CalculatedFieldEvaluator::Substitute(const QString& token) const
{
    const QString name = token.trimmed();
    // Only the exact text "1" turns on full notice: then exactly 26 notice days read as 30 for
    // [DIASTRABAP], and [DIASTRABAVISOPREVIO] is capped at 26.
    const bool fullNotice = variables_.noticeMode == QLatin1String("1");
    double value = 0;
    if (name == QLatin1String("DIASTRAB")) {
        value = variables_.daysWorked;
    } else if (name == QLatin1String("MESESTRAB")) {
        value = variables_.monthsWorked;
    } else if (name == QLatin1String("DIASTRABAP")) {
        value = variables_.noticeDaysWorked;
        if (fullNotice && value == 26)
            value = 30;
    } else if (name == QLatin1String("DIASTRABAVISOPREVIO")) {
        value = variables_.noticeDaysWorked;
        if (fullNotice && value > 26)
            value = 26;
    } else if (name == QLatin1String("SALREAL")) {
        value = variables_.realSalary;
    } else if (name == QLatin1String("SALDIA")) {
        value = variables_.dailySalary;
    } else if (name == QLatin1String("SALMESTRAB")) {
        value = variables_.salaryMonthsWorked;
    } else if (name == QLatin1String("SALDIV12")) {
        value = variables_.salaryDiv12;
    } else if (name == QLatin1String("MESESTRABNOANO")) {
        value = variables_.monthsWorkedInYear;
    } else {
        return std::nullopt;
    }
    // Wrapped in brackets so Parse strips them the same way as from a written token.
    return u'[' + core::NumberText::FixedText(value, 7) + u']';
}

std::vector<CalculatedFieldEvaluator::Group> CalculatedFieldEvaluator::Parse(const QString& formula) const
{
    // Group 0 is the outermost; open holds the indexes of the groups still open, innermost last.
    // The counter only grows, so groups at the same depth still differ. Characters outside
    // brackets and parentheses, such as spaces, are skipped.
    std::vector<Group> groups(1);
    std::vector<size_t> open{0};
    int depth = 1;
    int counter = 1;
    for (qsizetype i = 0; i < formula.size(); ++i) {
        const QChar c = formula[i];
        if (c == u'(') {
            ++depth;
            ++counter;
            // The enclosing group gets a placeholder holding the new group's index, so the nested
            // result later lands in its place among the tokens.
            groups[open.back()].items.push_back(Item{QString(), int(groups.size())});
            open.push_back(groups.size());
            groups.push_back(Group{depth, counter, {}});
        } else if (c == u')') {
            if (open.size() == 1)
                throw CalcError(kUnbalanced);
            open.pop_back();
            --depth;
        } else if (c == u'[') {
            const qsizetype close = formula.indexOf(u']', i + 1);
            if (close < 0)
                throw CalcError::notANumber(formula.mid(i));
            const QString inner = formula.mid(i + 1, close - i - 1);
            const std::optional<QString> variable = Substitute(inner);
            const QString bracketed = variable ? *variable : u'[' + inner + u']';
            groups[open.back()].items.push_back(Item{bracketed.mid(1, bracketed.size() - 2).trimmed(), -1});
            i = close;
        }
    }
    if (open.size() != 1)
        throw CalcError(kUnbalanced);
    // Example: "[3][*]([1][+][2])" gives group 0 with 3, *, and a pointer to group 1, which holds
    // 1, +, 2.
    return groups;
}

QString CalculatedFieldEvaluator::FixedText(qint64 raw)
{
    const bool negative = raw < 0;
    // Built as -(raw + 1) + 1 so even the smallest qint64 gets its unsigned magnitude without
    // overflow.
    const quint64 absolute = negative ? quint64(-(raw + 1)) + 1 : quint64(raw);
    QString text = QString::number(absolute / quint64(core::Currency::kScale));
    // The four fraction digits are padded and their trailing zeros dropped: 500 gives "0500", then
    // "05", so "0,05"; a zero fraction prints no comma.
    QString fraction = QString::number(absolute % quint64(core::Currency::kScale)).rightJustified(4, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u',' + fraction;
    return negative && absolute != 0 ? u'-' + text : text;
}

qint64 CalculatedFieldEvaluator::EvaluateTokens(QStringList tokens)
{
    // One full left-to-right pass per operator, so every [+] goes before any [-]:
    // "[10][-][3][+][2]" reduces 3 + 2 first and gives 5.
    for (const QChar op : {u'*', u'/', u'+', u'-'}) {
        const QString opToken(op);
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            if (tokens[i] != opToken)
                continue;
            if (i == 0 || i == tokens.size() - 1)
                throw CalcError::notANumber(QStringLiteral("[%1]").arg(op));
            const qint64 a = core::NumberText::ToFixed4(tokens[i - 1]);
            const qint64 b = core::NumberText::ToFixed4(tokens[i + 1]);
            // The result replaces the left operand, and the operator and right operand are
            // removed. Stepping i back makes the next check land on the token after the consumed
            // operand, so in 2 * 3 * 4 the second [*] is still found once the list is 6 * 4.
            tokens[i - 1] = FixedText(applyOperator(op, a, b));
            tokens.remove(i, 2);
            --i;
        }
    }
    if (tokens.isEmpty())
        return 0;
    if (tokens.size() > 1)
        throw CalcError::notANumber(u'[' + tokens.join(QStringLiteral("][")) + u']');
    return core::NumberText::ToFixed4(tokens.front());
}

core::Currency CalculatedFieldEvaluator::Evaluate(const QString& formula) const
{
    const std::vector<Group> groups = Parse(formula);
    // Deepest groups first, at equal depth the later one first; each result
    // takes the place of its group in the enclosing one.
    std::vector<size_t> order(groups.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A child is always one level deeper than its parent, so sorting by depth alone computes every
    // child before the group holding it, and value() below finds its result set.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (groups[a].depth != groups[b].depth)
            return groups[a].depth > groups[b].depth;
        return groups[a].counter > groups[b].counter;
    });
    std::vector<std::optional<qint64>> results(groups.size());
    for (const size_t index : order) {
        QStringList tokens;
        for (const Item& item : groups[index].items) {
            if (item.child < 0)
                tokens << item.text;
            else if (!groups[size_t(item.child)].items.empty())  // "()" leaves nothing behind
                tokens << FixedText(results[size_t(item.child)].value());
        }
        results[index] = EvaluateTokens(tokens);
    }
    return core::Currency::fromRaw(results[0].value_or(0));
}

core::Currency EvaluateCalculatedField(const QString& formula, const CalculatedFieldVariables& variables)
{
    return CalculatedFieldEvaluator(variables).Evaluate(formula);
}

core::Currency EvaluateCalculatedField(const QString& formula, const TFuncoes& funcoes)
{
    return EvaluateCalculatedField(formula, funcoes.FieldVariables);
}

}  // namespace calculation
