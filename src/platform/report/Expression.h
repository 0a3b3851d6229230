#pragma once

#include "platform/firebird/Value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace report {

// What an expression needs while it is evaluated: names (fields of the
// current rows, report variables, Page, TotalPages ...), functions and
// aggregates.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    // `dataset` is empty for a plain name. Raises ReportError when unknown.
    virtual fb::Value resolve(const QString& dataset, const QString& name) = 0;
    virtual fb::Value call(const QString& function, const QList<fb::Value>& args) = 0;
    // Current value of the aggregate node `id` (SUM, COUNT, ...).
    virtual fb::Value aggregate(int id) = 0;
};

struct ExprNode {
    enum class Kind { Literal, Name, Unary, Binary, Call, Aggregate };
    Kind kind = Kind::Literal;
    fb::Value literal;
    QString dataset;  // Name: "ds" of ds."FIELD"
    QString name;     // Name, Call, Aggregate (upper case for calls)
    QString op;       // Unary/Binary operator
    int aggregateId = -1;
    std::vector<std::unique_ptr<ExprNode>> args;
};

// A parsed expression of the report language (parsed once, evaluated per
// row): numbers, 'texts' (quotes doubled inside), names and
// dataset."FIELD", + - * / (text + text joins), = <> < > <= >=, and, or,
// not, parentheses and function calls. SUM(x), COUNT(), MIN(x), MAX(x)
// and AVG(x) are aggregates over the rows of a data band.
class Expression {
public:
    Expression() = default;
    Expression(Expression&&) noexcept = default;
    Expression& operator=(Expression&&) noexcept = default;

    // Raises ReportError with the position of the problem.
    static Expression parse(const QString& text);

    fb::Value evaluate(EvalContext& context) const;
    bool isValid() const { return root_ != nullptr; }
    const QString& source() const { return source_; }

    // Names used (dataset, name), for checking them before a run.
    struct NameRef {
        QString dataset;
        QString name;
    };
    QList<NameRef> names() const;
    // Functions called (upper case).
    QStringList functionNames() const;
    // Aggregate nodes, to be numbered by the renderer.
    std::vector<ExprNode*> aggregates() const;

    static fb::Value evaluateNode(const ExprNode& node, EvalContext& context);

private:
    std::unique_ptr<ExprNode> root_;
    QString source_;
};

// Arithmetic and comparison of values, exact for whole and exact decimal
// numbers. Raise ReportError on values that do not combine.
namespace ValueOps {
fb::Value add(const fb::Value& a, const fb::Value& b);
fb::Value subtract(const fb::Value& a, const fb::Value& b);
fb::Value multiply(const fb::Value& a, const fb::Value& b);
fb::Value divide(const fb::Value& a, const fb::Value& b);
int compare(const fb::Value& a, const fb::Value& b);  // -1, 0, 1
bool truth(const fb::Value& v);
}  // namespace ValueOps

// A text of a text object: literal text with embedded "[expression]"
// parts, parsed once.
class TextTemplate {
public:
    struct Part {
        QString literal;
        std::shared_ptr<Expression> expression;  // null for literal parts
    };

    static TextTemplate parse(const QString& text);  // raises ReportError
    const QList<Part>& parts() const { return parts_; }
    // Each expression's value in the display format, literals as written.
    QString evaluate(EvalContext& context, const QString& displayFormat) const;
    bool isConstant() const;

private:
    QList<Part> parts_;
};

}  // namespace report
