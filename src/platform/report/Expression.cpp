/*
 * Parses report expressions into an ExprNode tree with a recursive-descent Parser, then evaluates
 * the tree against an EvalContext, which supplies names, aggregate results and function calls.
 * Binding goes from loosest to tightest: or, and, not, one comparison, + and -, * and /, unary
 * sign, then primaries (parentheses, 'text', numbers, names, dataset.field, calls). ValueOps holds
 * the arithmetic, comparison and truth rules the evaluator applies: null mostly counts as zero,
 * and integers and decimals stay exact where scales allow. TextTemplate splits a text into literal
 * pieces and bracketed expressions and joins their displayed values.
 */
#include "platform/report/Expression.h"

#include "platform/report/ReportError.h"
#include "platform/report/ValueFormat.h"

#include <cmath>
#include <functional>

namespace report {

using fb::Value;

namespace {

// Integer and Decimal carry a mantissa and scale, so sums and comparisons on them can stay exact.
// Any other numeric goes through double.
bool isExact(const Value& v) { return v.type() == Value::Type::Integer || v.type() == Value::Type::Decimal; }
bool isText(const Value& v) { return v.type() == Value::Type::Text || v.isTextBlob(); }
bool isDate(const Value& v)
{
    return v.type() == Value::Type::Date || v.type() == Value::Type::Timestamp || v.type() == Value::Type::Time;
}
// Text blobs are decoded from their UTF-8 bytes; every other value uses ValueFormat::text.
QString textOf(const Value& v) { return v.isTextBlob() ? QString::fromUtf8(v.toBytes()) : ValueFormat::text(v); }

// Called with the upper-cased call name. These names become Aggregate nodes, which the context
// evaluates by aggregateId instead of as calls.
bool isAggregateName(const QString& upper)
{
    return upper == QLatin1String("SUM") || upper == QLatin1String("COUNT") || upper == QLatin1String("MIN")
        || upper == QLatin1String("MAX") || upper == QLatin1String("AVG") || upper == QLatin1String("RUNNINGSUM");
}

// Each parse method handles one precedence level and calls the next tighter one for its operands,
// so "a + b * c" becomes a + (b * c). s_ is a reference, so the text must outlive the parser, and
// pos_ only moves forward.
class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    std::unique_ptr<ExprNode> parseAll()
    {
        auto node = parseOr();
        skipBlanks();
        // Leftover text after a whole expression is an error. "a b" parses the name a and then
        // fails at "b".
        if (pos_ < s_.size())
            fail(QStringLiteral("texto inesperado \"%1\"").arg(s_.mid(pos_, 10)));
        return node;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        // The position is reported 1-based.
        throw ReportError(QStringLiteral("Expressão inválida \"%1\": %2 (posição %3)").arg(s_, what).arg(pos_ + 1));
    }
    void skipBlanks()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }
    // Matches case-insensitively and only at a word boundary, so "order" is not taken as "or" and
    // "notas" not as "not". It skips blanks but does not consume the word; callers advance pos_ by
    // its length.
    bool peekWord(const char* word)
    {
        skipBlanks();
        const QString w = QString::fromLatin1(word);
        if (s_.mid(pos_, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype after = pos_ + w.size();
        return after >= s_.size() || !(s_[after].isLetterOrNumber() || s_[after] == u'_');
    }
    // Consumes the token only on an exact, case-sensitive match after blanks.
    bool accept(const QString& token)
    {
        skipBlanks();
        if (s_.mid(pos_, token.size()) == token) {
            pos_ += token.size();
            return true;
        }
        return false;
    }
    static std::unique_ptr<ExprNode> binary(const QString& op, std::unique_ptr<ExprNode> a, std::unique_ptr<ExprNode> b)
    {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }
    std::unique_ptr<ExprNode> parseOr()
    {
        auto left = parseAnd();
        // Left-associative loop: "a or b or c" becomes (a or b) or c.
        while (peekWord("or")) {
            pos_ += 2;
            left = binary(QStringLiteral("or"), std::move(left), parseAnd());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseAnd()
    {
        auto left = parseNot();
        while (peekWord("and")) {
            pos_ += 3;
            left = binary(QStringLiteral("and"), std::move(left), parseNot());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseNot()
    {
        // not nests on itself and binds looser than comparisons, so "not a = b" is not (a = b).
        if (peekWord("not")) {
            pos_ += 3;
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Unary;
            n->op = QStringLiteral("not");
            n->args.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }
    std::unique_ptr<ExprNode> parseComparison()
    {
        auto left = parseSum();
        // Two-character operators are tried first, or "a <= b" would take "<" and then fail on "=
        // b". Only one comparison is read, so "a < b < c" leaves "< c" and parseAll fails.
        for (const char* op : {"<=", ">=", "<>", "=", "<", ">"}) {
            if (accept(QString::fromLatin1(op)))
                return binary(QString::fromLatin1(op), std::move(left), parseSum());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseSum()
    {
        auto left = parseProduct();
        // Left-associative: "10 - 3 - 2" is (10 - 3) - 2 = 5.
        for (;;) {
            if (accept(QStringLiteral("+")))
                left = binary(QStringLiteral("+"), std::move(left), parseProduct());
            else if (accept(QStringLiteral("-")))
                left = binary(QStringLiteral("-"), std::move(left), parseProduct());
            else
                return left;
        }
    }
    std::unique_ptr<ExprNode> parseProduct()
    {
        auto left = parseUnary();
        for (;;) {
            if (accept(QStringLiteral("*")))
                left = binary(QStringLiteral("*"), std::move(left), parseUnary());
            else if (accept(QStringLiteral("/")))
                left = binary(QStringLiteral("/"), std::move(left), parseUnary());
            else
                return left;
        }
    }
    std::unique_ptr<ExprNode> parseUnary()
    {
        // Unary minus applies to the next unary, so "--5" is 5 and "-2 * 3" is (-2) * 3. A leading
        // "+" is simply dropped.
        if (accept(QStringLiteral("-"))) {
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Unary;
            n->op = QStringLiteral("-");
            n->args.push_back(parseUnary());
            return n;
        }
        accept(QStringLiteral("+"));
        return parsePrimary();
    }
    QString readIdentifier()
    {
        const qsizetype start = pos_;
        // '#' is allowed inside an identifier but cannot start one, since parsePrimary only begins
        // identifiers at a letter or '_'.
        while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == u'_' || s_[pos_] == u'#'))
            ++pos_;
        return s_.mid(start, pos_ - start);
    }
    std::unique_ptr<ExprNode> parsePrimary()
    {
        skipBlanks();
        if (pos_ >= s_.size())
            fail(QStringLiteral("fim inesperado"));
        const QChar c = s_[pos_];
        auto node = std::make_unique<ExprNode>();
        if (c == u'(') {
            ++pos_;
            // The inner tree replaces the node just made, so parentheses leave no node of their
            // own.
            node = parseOr();
            if (!accept(QStringLiteral(")")))
                fail(QStringLiteral("falta \")\""));
            return node;
        }
        if (c == u'\'') {
            QString text;
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size())
                    fail(QStringLiteral("texto sem aspa final"));
                if (s_[pos_] == u'\'') {
                    // A doubled quote stands for one quote: 'it''s' gives it's.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'\'') {
                        text += u'\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                text += s_[pos_++];
            }
            node->literal = Value(text);
            return node;
        }
        if (c.isDigit()) {
            const qsizetype start = pos_;
            // Digits and dots are read greedily. A dot makes a decimal, and decimalFromText
            // rejects text such as "1.2.3". No dot makes an integer. Negatives only come from
            // unary minus.
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == u'.'))
                ++pos_;
            const QString number = s_.mid(start, pos_ - start);
            if (number.contains(u'.')) {
                bool ok = false;
                node->literal = Value::decimalFromText(number, &ok);
                if (!ok)
                    fail(QStringLiteral("número inválido"));
            } else {
                node->literal = Value(number.toLongLong());
            }
            return node;
        }
        if (c == u'"') {
            // "FIELD" alone: a quoted name.
            const qsizetype end = s_.indexOf(u'"', pos_ + 1);
            if (end < 0)
                fail(QStringLiteral("nome sem aspa final"));
            node->kind = ExprNode::Kind::Name;
            node->name = s_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return node;
        }
        if (c.isLetter() || c == u'_') {
            const QString ident = readIdentifier();
            skipBlanks();
            // A dot after an identifier makes dataset.field. The field may be quoted or plain, and
            // an empty one such as "clientes." fails.
            if (pos_ < s_.size() && s_[pos_] == u'.') {
                ++pos_;
                skipBlanks();
                QString field;
                if (pos_ < s_.size() && s_[pos_] == u'"') {
                    const qsizetype end = s_.indexOf(u'"', pos_ + 1);
                    if (end < 0)
                        fail(QStringLiteral("nome sem aspa final"));
                    field = s_.mid(pos_ + 1, end - pos_ - 1);
                    pos_ = end + 1;
                } else {
                    field = readIdentifier();
                }
                if (field.isEmpty())
                    fail(QStringLiteral("falta o nome do campo"));
                node->kind = ExprNode::Kind::Name;
                node->dataset = ident;
                node->name = field;
                return node;
            }
            if (pos_ < s_.size() && s_[pos_] == u'(') {
                ++pos_;
                // Upper-casing makes function names case-insensitive. "f()" gives no arguments,
                // and each argument is a full expression.
                node->name = ident.toUpper();
                node->kind = isAggregateName(node->name) ? ExprNode::Kind::Aggregate : ExprNode::Kind::Call;
                if (!accept(QStringLiteral(")"))) {
                    do {
                        node->args.push_back(parseOr());
                    } while (accept(QStringLiteral(",")));
                    if (!accept(QStringLiteral(")")))
                        fail(QStringLiteral("falta \")\""));
                }
                return node;
            }
            // true and false are literals only when not followed by '(' or '.', which were handled
            // above.
            if (ident.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                node->literal = Value(true);
                return node;
            }
            if (ident.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                node->literal = Value(false);
                return node;
            }
            node->kind = ExprNode::Kind::Name;
            node->name = ident;
            return node;
        }
        // fail() never returns, so every path here returns a node or throws.
        fail(QStringLiteral("caractere inesperado \"%1\"").arg(c));
    }

    const QString& s_;
    qsizetype pos_ = 0;
};

// Pre-order walk. Every Name node is listed in text order with duplicates kept, and every
// Aggregate node is collected. Aggregate arguments are visited too, so x in SUM(x) is listed.
void collect(const ExprNode* node, QList<Expression::NameRef>& names, std::vector<ExprNode*>& aggregates)
{
    if (!node)
        return;
    if (node->kind == ExprNode::Kind::Name)
        names.append({node->dataset, node->name});
    if (node->kind == ExprNode::Kind::Aggregate)
        aggregates.push_back(const_cast<ExprNode*>(node));
    for (const auto& a : node->args)
        collect(a.get(), names, aggregates);
}


}  // namespace

Expression Expression::parse(const QString& text)
{
    Expression e;
    e.source_ = text;
    // A ReportError from parsing propagates, and no Expression is returned.
    Parser parser(text);
    e.root_ = parser.parseAll();
    return e;
}

QList<Expression::NameRef> Expression::names() const
{
    QList<NameRef> names;
    std::vector<ExprNode*> aggs;
    collect(root_.get(), names, aggs);
    return names;
}

QStringList Expression::functionNames() const
{
    QStringList out;
    // Only Call nodes are listed, upper-cased, once per occurrence. IIF is included and aggregates
    // are not.
    std::function<void(const ExprNode*)> walk = [&](const ExprNode* n) {
        if (!n)
            return;
        if (n->kind == ExprNode::Kind::Call)
            out << n->name;
        for (const auto& a : n->args)
            walk(a.get());
    };
    walk(root_.get());
    return out;
}

// The pointers refer into the tree owned by root_ and are only valid while this Expression keeps
// it.
std::vector<ExprNode*> Expression::aggregates() const
{
    QList<NameRef> names;
    std::vector<ExprNode*> aggs;
    collect(root_.get(), names, aggs);
    return aggs;
}

fb::Value Expression::evaluate(EvalContext& context) const
{
    // An Expression without a tree evaluates to null.
    if (!root_)
        return Value();
    return evaluateNode(*root_, context);
}

fb::Value Expression::evaluateNode(const ExprNode& node, EvalContext& context)
{
    switch (node.kind) {
    case ExprNode::Kind::Literal:
        return node.literal;
    case ExprNode::Kind::Name:
        return context.resolve(node.dataset, node.name);
    case ExprNode::Kind::Aggregate:
        return context.aggregate(node.aggregateId);
    case ExprNode::Kind::Call: {
        // IIF is handled here rather than by the context, so only the chosen branch runs: IIF(x =
        // 0, 0, y / x) never divides when x is 0.
        if (node.name == QLatin1String("IIF")) {
            if (node.args.size() != 3)
                throw ReportError(QStringLiteral("IIF precisa de três argumentos"));
            return ValueOps::truth(evaluateNode(*node.args[0], context)) ? evaluateNode(*node.args[1], context)
                                                                         : evaluateNode(*node.args[2], context);
        }
        // Every other call evaluates all its arguments, left to right, before the context sees
        // them.
        QList<Value> args;
        for (const auto& a : node.args)
            args.append(evaluateNode(*a, context));
        return context.call(node.name, args);
    }
    case ExprNode::Kind::Unary: {
        const Value v = evaluateNode(*node.args[0], context);
        if (node.op == QLatin1String("not"))
            return Value(!ValueOps::truth(v));
        // Negation is 0 - v, so it follows subtract: -NULL gives 0 and negating text raises the
        // subtract error.
        return ValueOps::subtract(Value(0), v);
    }
    case ExprNode::Kind::Binary: {
        // C++ && and || short-circuit, so the right side is skipped when the left already decides.
        // The result is always Boolean.
        if (node.op == QLatin1String("and"))
            return Value(ValueOps::truth(evaluateNode(*node.args[0], context))
                         && ValueOps::truth(evaluateNode(*node.args[1], context)));
        if (node.op == QLatin1String("or"))
            return Value(ValueOps::truth(evaluateNode(*node.args[0], context))
                         || ValueOps::truth(evaluateNode(*node.args[1], context)));
        const Value a = evaluateNode(*node.args[0], context);
        const Value b = evaluateNode(*node.args[1], context);
        const QString& op = node.op;
        if (op == QLatin1String("+"))
            return ValueOps::add(a, b);
        if (op == QLatin1String("-"))
            return ValueOps::subtract(a, b);
        if (op == QLatin1String("*"))
            return ValueOps::multiply(a, b);
        if (op == QLatin1String("/"))
            return ValueOps::divide(a, b);
        // Every comparison operator maps the -1/0/1 of compare; anything not matched above is
        // ">=".
        const int c = ValueOps::compare(a, b);
        if (op == QLatin1String("="))
            return Value(c == 0);
        if (op == QLatin1String("<>"))
            return Value(c != 0);
        if (op == QLatin1String("<"))
            return Value(c < 0);
        if (op == QLatin1String(">"))
            return Value(c > 0);
        if (op == QLatin1String("<="))
            return Value(c <= 0);
        return Value(c >= 0);
    }
    }
    return Value();
}

namespace ValueOps {

static Value exactResult(qint64 mantissa, int scale)
{
    // Scale 0 gives an Integer, so 2 + 3 stays an integer rather than a decimal.
    return scale == 0 ? Value(mantissa) : Value::decimal(mantissa, scale);
}

Value add(const Value& a, const Value& b)
{
    // Text takes precedence over other types: if either side is text, both are turned into text
    // and joined, so 'Total ' + 5 concatenates.
    if (isText(a) || isText(b))
        return Value(textOf(a) + textOf(b));
    // Two nulls stay null. A single null counts as 0 below, so NULL + 5 is 5.
    if (a.isNull() && b.isNull())
        return Value();
    // A number added to a date counts days, fractions included: 0.5 adds llround(0.5 * 86400) =
    // 43200 seconds.
    if (isDate(a) && b.isNumeric())
        return Value(a.toDateTime().addSecs(qint64(std::llround(b.toDouble() * 86400))));
    const Value x = a.isNull() ? Value(0) : a;
    const Value y = b.isNull() ? Value(0) : b;
    if (!x.isNumeric() || !y.isNumeric())
        throw ReportError(QStringLiteral("Não é possível somar \"%1\" e \"%2\"").arg(textOf(a), textOf(b)));
    // Exact operands are brought to the larger scale: 1.5 (mantissa 15, scale 1) + 2 gives 15 + 20
    // = 35 at scale 1, that is 3.5.
    if (isExact(x) && isExact(y)) {
        const int scale = std::max(x.scale(), y.scale());
        return exactResult(x.scaledTo(scale) + y.scaledTo(scale), scale);
    }
    return Value(x.toDouble() + y.toDouble());
}

Value subtract(const Value& a, const Value& b)
{
    // secsTo gives b minus a in seconds, so dividing by -86400 yields a minus b in days, as a
    // double. If a is two days after b, the result is 2.0.
    if (isDate(a) && isDate(b))
        return Value(double(a.toDateTime().secsTo(b.toDateTime())) / -86400.0);
    if (isDate(a) && b.isNumeric())
        return Value(a.toDateTime().addSecs(-qint64(std::llround(b.toDouble() * 86400))));
    const Value x = a.isNull() ? Value(0) : a;
    const Value y = b.isNull() ? Value(0) : b;
    if (!x.isNumeric() || !y.isNumeric())
        throw ReportError(QStringLiteral("Não é possível subtrair \"%1\" de \"%2\"").arg(textOf(b), textOf(a)));
    if (isExact(x) && isExact(y)) {
        const int scale = std::max(x.scale(), y.scale());
        return exactResult(x.scaledTo(scale) - y.scaledTo(scale), scale);
    }
    return Value(x.toDouble() - y.toDouble());
}

Value multiply(const Value& a, const Value& b)
{
    const Value x = a.isNull() ? Value(0) : a;
    const Value y = b.isNull() ? Value(0) : b;
    if (!x.isNumeric() || !y.isNumeric())
        throw ReportError(QStringLiteral("Não é possível multiplicar \"%1\" por \"%2\"").arg(textOf(a), textOf(b)));
    // An exact product adds the scales and stays exact up to 9 combined; beyond that it is a
    // double. 1.5 * 0.25 gives 15 * 25 = 375 at scale 3, that is 0.375.
    if (isExact(x) && isExact(y) && x.scale() + y.scale() <= 9)
        return exactResult(x.mantissa() * y.mantissa(), x.scale() + y.scale());
    return Value(x.toDouble() * y.toDouble());
}

Value divide(const Value& a, const Value& b)
{
    const Value x = a.isNull() ? Value(0) : a;
    const Value y = b.isNull() ? Value(0) : b;
    if (!x.isNumeric() || !y.isNumeric())
        throw ReportError(QStringLiteral("Não é possível dividir \"%1\" por \"%2\"").arg(textOf(a), textOf(b)));
    // The quotient is always a double, even 6 / 3. A null divisor counts as 0 and raises here.
    if (y.toDouble() == 0.0)
        throw ReportError(QStringLiteral("Divisão por zero"));
    return Value(x.toDouble() / y.toDouble());
}

int compare(const Value& a, const Value& b)
{
    if (a.isNull() && b.isNull())
        return 0;
    // Null compares as 0 against numbers, so NULL = 0 is true.
    if ((a.isNumeric() || a.isNull()) && (b.isNumeric() || b.isNull())) {
        const Value x = a.isNull() ? Value(0) : a;
        const Value y = b.isNull() ? Value(0) : b;
        if (isExact(x) && isExact(y)) {
            const int scale = std::max(x.scale(), y.scale());
            const qint64 p = x.scaledTo(scale), q = y.scaledTo(scale);
            return p < q ? -1 : (p > q ? 1 : 0);
        }
        const double p = x.toDouble(), q = y.toDouble();
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    if (isDate(a) && isDate(b)) {
        const QDateTime p = a.toDateTime(), q = b.toDateTime();
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    // false sorts before true.
    if (a.type() == Value::Type::Boolean && b.type() == Value::Type::Boolean)
        return int(a.toBool()) - int(b.toBool());
    // Everything else, including text against a number, is compared as text, case-sensitively.
    const int c = QString::compare(textOf(a), textOf(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool truth(const Value& v)
{
    // Boolean, Integer and Decimal are true when the mantissa is nonzero, so 0.00 is false. Text,
    // dates and other types are true when their text is non-empty.
    switch (v.type()) {
    case Value::Type::Null:
        return false;
    case Value::Type::Boolean:
    case Value::Type::Integer:
    case Value::Type::Decimal:
        return v.mantissa() != 0;
    case Value::Type::Double:
        return v.toDouble() != 0.0;
    default:
        return !textOf(v).isEmpty();
    }
}

}  // namespace ValueOps

TextTemplate TextTemplate::parse(const QString& text)
{
    TextTemplate t;
    QString literal;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Text outside brackets is kept literally, and each [ ... ] becomes an expression part.
    // "Total: [SUM(valor)] reais" gives literal, expression, literal. A literal '[' cannot be
    // escaped.
    while (i < n) {
        if (text[i] != u'[') {
            literal += text[i++];
            continue;
        }
        // Find the matching "]", skipping quoted texts and nested brackets.
        qsizetype j = i + 1;
        int depth = 1;
        QChar quote;
        while (j < n) {
            const QChar c = text[j];
            // Brackets inside quotes do not count, and a quote closes only on the same character.
            // So "[IIF(a, ']', b)]" ends at the final ']', and nested brackets balance.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'[') {
                ++depth;
            } else if (c == u']') {
                if (--depth == 0)
                    break;
            }
            ++j;
        }
        // An unclosed '[' fails the whole text.
        if (j >= n)
            throw ReportError(QStringLiteral("Falta \"]\" no texto \"%1\"").arg(text));
        // Pending literal text is flushed before the expression so parts stay in text order. Runs
        // of plain characters merge into one part.
        if (!literal.isEmpty()) {
            t.parts_.append({literal, nullptr});
            literal.clear();
        }
        const QString inner = text.mid(i + 1, j - i - 1).trimmed();
        // "[]" and "[   ]" are rejected. Parse errors inside a bracket propagate as ReportError.
        if (inner.isEmpty())
            throw ReportError(QStringLiteral("Expressão vazia no texto \"%1\"").arg(text));
        t.parts_.append({QString(), std::make_shared<Expression>(Expression::parse(inner))});
        i = j + 1;
    }
    if (!literal.isEmpty())
        t.parts_.append({literal, nullptr});
    return t;
}

QString TextTemplate::evaluate(EvalContext& context, const QString& displayFormat) const
{
    QString out;
    for (const Part& part : parts_) {
        // Every expression part uses the same displayFormat; literal parts are copied unchanged.
        if (part.expression)
            out += ValueFormat::display(part.expression->evaluate(context), displayFormat);
        else
            out += part.literal;
    }
    return out;
}

bool TextTemplate::isConstant() const
{
    // A template with no expression parts, including an empty one, is constant.
    for (const Part& p : parts_)
        if (p.expression)
            return false;
    return true;
}

}  // namespace report
