/*
 * Writes support trace files of SQL statements and shortens statements by dropping LEFT JOINs
 * nothing refers to. traceText appends the parameters as comment lines, and writeFile saves the
 * result under an "SQL" subfolder. WriteSqlTraceOptimized writes both the statement as given and
 * the pruned one. PruneUnusedJoins first puts each join on its own line with BreakJoinLines, then
 * repeatedly cuts from each line a LEFT JOIN clause whose alias no other text mentions, until a
 * pass finds none. joinStart, aliasOf and clauseStandsAlone each look at one line.
 */
#include "Rotinas/SqlTrace.h"

#include "core/BrFormat.h"
#include "platform/firebird/Params.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace rotinas {

namespace {

const QStringList kJoinKeywords = {QStringLiteral("inner join"), QStringLiteral("left join"),
                                   QStringLiteral("right join")};

QString traceText(const QString& sql, const QList<TraceParam>& params)
{
    QStringList lines = sql.split(u'\n');
    if (!params.isEmpty()) {
        lines << QString() << QString() << QStringLiteral("--Parametros usados na consulta: ");
        for (const TraceParam& p : params) {
            const QString line = QStringLiteral("--") + p.name + QStringLiteral(": ") + p.value;
            // A parameter line identical to one already present, including a line of the
            // statement, is written only once.
            if (!lines.contains(line))
                lines << line;
        }
    }
    return lines.join(u'\n');
}

void writeFile(const QString& baseDir, const QString& fileName, const QString& text)
{
    QDir dir(baseDir);
    // If the folder cannot be made or the file cannot be opened, nothing is written and no error
    // is reported.
    if (!dir.exists(QStringLiteral("SQL")) && !dir.mkpath(QStringLiteral("SQL")))
        return;
    QFile file(dir.filePath(QStringLiteral("SQL/") + fileName));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

// Index of the first join keyword of a line, -1 when it has none.
qsizetype joinStart(const QString& line)
{
    qsizetype best = -1;
    for (const QString& keyword : kJoinKeywords) {
        const qsizetype at = line.indexOf(keyword, 0, Qt::CaseInsensitive);
        if (at >= 0 && (best < 0 || at < best))
            best = at;
    }
    return best;
}

QString removeParenthesised(const QString& text)
{
    QString out;
    int depth = 0;
    for (QChar c : text) {
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (depth == 0)
            out += c;
    }
    return out;
}

// The alias a join clause gives its table.
QString aliasOf(const QString& clause)
{
    const qsizetype joinAt = clause.indexOf(QStringLiteral("join"), 0, Qt::CaseInsensitive);
    qsizetype i = joinAt + 4;
    while (i < clause.size() && clause[i] == u' ')
        ++i;
    qsizetype end = i;
    // The table name ends at a blank, a parenthesis or "|".
    while (end < clause.size() && clause[end] != u' ' && clause[end] != u'(' && clause[end] != u')'
           && clause[end] != u'|')
        ++end;
    const QString table = clause.mid(i, end - i);

    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9_]+"));
    const QString rest = removeParenthesised(clause.mid(end));
    QStringList words;
    for (auto it = word.globalMatch(rest); it.hasNext();)
        words << it.next().captured();
    // In "left join CLIENTE C on C.ID = P.CLI" the words are "C", "on", ..., so the alias is "C";
    // with no alias the table name itself is used.
    if (words.size() >= 3 && words[0].compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0
        && words[2].compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0)
        return words[1];
    if (words.size() >= 2 && words[1].compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0)
        return words[0];
    return table;
}

}  // namespace

QString BreakJoinLines(const QString& sql)
{
    QString text = sql;
    // Walk backwards so insertions do not move the positions still to visit.
    QList<qsizetype> breaks;
    const QString lower = text.toLower();
    for (const QString& keyword : kJoinKeywords + QStringList{QStringLiteral("where")}) {
        for (qsizetype at = lower.indexOf(keyword); at >= 0; at = lower.indexOf(keyword, at + 1)) {
            // A keyword at position 0 or 1 gets no line break.
            if (at < 2)
                continue;
            if (keyword == QLatin1String("where") && text[at - 1] != u' ')
                continue;
            // The newline goes before the character ahead of the keyword, usually the blank, which
            // then starts the new line.
            breaks << at - 1;
        }
    }
    // Inserting from the highest position down keeps the lower positions valid.
    std::sort(breaks.begin(), breaks.end(), std::greater<>());
    for (qsizetype at : breaks)
        text.insert(at, u'\n');
    return text;
}

namespace {

// Whether a LEFT JOIN clause can go without changing the statement's
// result: the clause must hold nothing but the join and its condition
// (balanced parentheses, no clause of the outer statement on its line),
// and the next line must not continue the condition.
bool clauseStandsAlone(const QString& clause, const QString& nextLine)
{
    int depth = 0;
    for (QChar c : clause) {
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            return false;
    }
    if (depth != 0)
        return false;
    static const QRegularExpression outerClause(
        QStringLiteral("\\b(where|group\\s+by|order\\s+by|having|union|plan|rows|first|skip)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (removeParenthesised(clause).contains(outerClause))
        return false;
    static const QRegularExpression continuation(QStringLiteral("^\\s*(and\\b|or\\b|on\\b|\\))"),
                                                 QRegularExpression::CaseInsensitiveOption);
    return !nextLine.contains(continuation);
}

}  // namespace

QString PruneUnusedJoins(const QString& sql)
{
    // Only a LEFT JOIN can go: an inner or right join filters or adds rows
    // even when none of its columns is read.
    static const QRegularExpression leftJoin(QStringLiteral("\\bleft\\s+join\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // CRLF becomes LF first, so splitting on '\n' leaves no trailing '\r' on any line.
    QString text = BreakJoinLines(QString(sql).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    bool changed = false;
    for (;;) {
        QStringList lines = text.split(u'\n');
        // Each removable clause: the line index and where the clause starts.
        QList<QPair<int, qsizetype>> removable;
        for (int i = 0; i < lines.size(); ++i) {
            const qsizetype start = joinStart(lines[i]);
            if (start < 0)
                continue;
            const QString clause = lines[i].mid(start);
            // Only a clause whose first join on the line is a LEFT JOIN is considered.
            if (clause.indexOf(leftJoin) != 0)
                continue;
            QStringList others = lines;
            others[i] = lines[i].left(start);
            const QString outside = others.join(u'\n');
            // The text outside the clause is every other line plus the part of this line before
            // the clause; any "alias." in it keeps the join.
            if (outside.contains(aliasOf(clause) + u'.', Qt::CaseInsensitive))
                continue;
            // Unsure what removing it would do: run the statement as written.
            if (!clauseStandsAlone(clause, i + 1 < lines.size() ? lines[i + 1] : QString()))
                return sql;
            removable << qMakePair(i, start);
        }
        if (removable.isEmpty())
            return changed ? text : sql;
        changed = true;
        for (const auto& [line, start] : removable)
            lines[line] = lines[line].left(start);
        text = lines.join(u'\n');
        // This also merges empty lines that the statement itself had.
        while (text.contains(QStringLiteral("\n\n")))
            text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    }
}

QList<TraceParam> TraceParams(const fb::Params& params)
{
    QList<TraceParam> out;
    for (const QString& name : params.names())
        out << TraceParam{name, core::BrFormat::valueText(params.value(name))};
    return out;
}

void WriteSqlTrace(const QString& baseDir, const QString& name, const QString& sql, const QList<TraceParam>& params)
{
    writeFile(baseDir, name + QStringLiteral(".sql"), traceText(sql, params));
}

QString WriteSqlTraceOptimized(const QString& baseDir, const QString& name, const QString& sql,
                               const QList<TraceParam>& params)
{
    WriteSqlTrace(baseDir, name, sql, params);
    const QString shortened = PruneUnusedJoins(sql);
    writeFile(baseDir, name + QStringLiteral("_Otimizado.sql"), traceText(shortened, params));
    // When nothing was removed, this is sql unchanged.
    return shortened;
}

}  // namespace rotinas
