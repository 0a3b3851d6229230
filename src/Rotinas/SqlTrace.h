#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace fb {
class Params;
}

namespace rotinas {

// A statement parameter as written into a trace file.
struct TraceParam {
    QString name;
    QString value;
};

// The bound parameters of a statement as trace lines, values as the
// Brazilian texts the operator typed them in.
QList<TraceParam> TraceParams(const fb::Params& params);

// Support aid of the listings: writes "<baseDir>/SQL/<name>.sql" with the
// statement and, when it has parameters, the lines "--<name>: <value>".
// Errors while writing are ignored.
void WriteSqlTrace(const QString& baseDir, const QString& name, const QString& sql, const QList<TraceParam>& params);

// Writes the trace as above, then the statement without the joins nothing
// else refers to to "<name>_Otimizado.sql", and returns that statement.
QString WriteSqlTraceOptimized(const QString& baseDir, const QString& name, const QString& sql,
                               const QList<TraceParam>& params);

// Puts every "inner join", "left join", "right join" and " where" on a line
// of its own.
QString BreakJoinLines(const QString& sql);

// Removes, pass after pass, every LEFT JOIN clause whose alias ("alias.")
// is not referred to anywhere else in the statement. Inner and right joins
// stay. When a removable clause does not stand alone on its line, the
// statement is returned exactly as given; so is one with nothing to remove.
QString PruneUnusedJoins(const QString& sql);

}  // namespace rotinas
