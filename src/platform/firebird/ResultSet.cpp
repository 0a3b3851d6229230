/*
 * Answers lookups on a finished result: column type tests and single-value reads from the first
 * row.
 */
#include "platform/firebird/ResultSet.h"

#include <firebird/Interface.h>

namespace fb {

bool Column::isBlob() const { return sqlType == SQL_BLOB; }

bool Column::isExactNumber() const
{
    return sqlType == SQL_SHORT || sqlType == SQL_LONG || sqlType == SQL_INT64;
}

// The first column whose name matches without regard to case wins; -1 when none matches.
int ResultSet::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Value ResultSet::scalar(const QString& name) const
{
    const int i = columnIndex(name);
    return i < 0 ? Value() : scalar(i);
}

Value ResultSet::scalar(int column) const
{
    // An empty result or an out-of-range index yields a default Value instead of failing.
    if (rows.empty() || column < 0 || size_t(column) >= rows.front().size())
        return Value();
    return rows.front()[size_t(column)];
}

}  // namespace fb
