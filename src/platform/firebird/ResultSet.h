#pragma once

#include "platform/firebird/Value.h"

#include <QString>

#include <vector>

namespace fb {

// Description of one output column of a statement.
struct Column {
    QString name;      // alias as the statement names it
    QString field;     // the table column behind it (empty for expressions)
    QString relation;  // the table behind it (empty for expressions)
    unsigned sqlType = 0;
    int subType = 0;
    int scale = 0;     // decimals of exact numbers (positive)
    unsigned length = 0;
    bool nullable = true;

    bool isBlob() const;
    bool isExactNumber() const;
};

struct ResultSet {
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;

    int columnIndex(const QString& name) const;
    // First row's value of a column; null when there is no row.
    Value scalar(const QString& name) const;
    Value scalar(int column = 0) const;
};

}  // namespace fb
