#pragma once

#include "platform/firebird/Value.h"

#include <QHash>
#include <QString>

#include <initializer_list>
#include <utility>

namespace fb {

// Named statement parameters (":NAME" in the SQL text). Names are matched
// without regard to letter case, as the server treats unquoted names.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, Value>> values)
    {
        for (const auto& [name, value] : values)
            set(name, value);
    }

    Params& set(const QString& name, const Value& value)
    {
        values_.insert(name.toUpper(), value);
        return *this;
    }
    bool contains(const QString& name) const { return values_.contains(name.toUpper()); }
    Value value(const QString& name) const { return values_.value(name.toUpper()); }
    bool isEmpty() const { return values_.isEmpty(); }
    QStringList names() const { return values_.keys(); }

private:
    QHash<QString, Value> values_;
};

// Replaces every ":NAME" outside literals, quoted identifiers and comments by
// "?" and returns the names in order of appearance (a name may repeat).
struct PositionalSql {
    QString sql;
    QStringList names;
};
PositionalSql toPositional(const QString& sql);

}  // namespace fb
