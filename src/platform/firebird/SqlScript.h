#pragma once

#include <QString>
#include <QStringList>

namespace fb {

class Connection;

// An isql-style script: statements end with the current terminator (";" by
// default, changed by "SET TERM x ;"), with "--" and "/* */" comments.
class SqlScript {
public:
    static QStringList split(const QString& text);

    // Runs every statement. Definitions (CREATE, ALTER, SET GENERATOR ...)
    // commit one by one so later statements see them; runs of data
    // statements share one transaction.
    static void run(Connection& connection, const QString& text);

    static bool isDefinition(const QString& statement);
};

}  // namespace fb
