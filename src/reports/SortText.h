#pragma once

#include <QString>
#include <QStringList>

namespace reports {

// A report's sort text: field names separated by ";", optionally followed
// by " @DESC" (descending). Empty: the data's own order.
struct SortText {
    QStringList fields;
    bool descending = false;

    // " @DESC" is removed wherever it stands and the rest trimmed; " @DESC"
    // alone names no field.
    static SortText parse(const QString& text);
    // Fields joined by ";", with " @DESC" when descending.
    static QString compose(const QStringList& fields, bool descending);
};

}  // namespace reports
