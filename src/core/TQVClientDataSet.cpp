/*
 * Builds a query's text from a base SQL, named criteria that can be switched on and off, and
 * "[name]" macros, then runs it. commandText inserts the enabled criteria first and replaces
 * macros afterwards, so criterion texts may use macros too. open requires a connection and loads
 * the result into records_.
 */
#include "core/TQVClientDataSet.h"

#include "platform/firebird/Connection.h"

#include <QRegularExpression>

#include <stdexcept>

namespace core {

namespace {

const QString kIndent = QStringLiteral("       ");
const QString kMarker = QStringLiteral("\u00B4WHERE\u00B4");

// True when condition text follows position `at` before GROUP BY, ORDER BY
// or the end: the new criteria must then be joined to it with AND.
bool conditionFollows(const QString& sql, qsizetype at)
{
    // Matched from the given position. In "... WHERE ORDER BY N", only ORDER BY follows WHERE, so
    // no AND is added; in "WHERE A = 1", a condition follows and one is added.
    static const QRegularExpression rest(QStringLiteral("^\\s*(GROUP\\s+BY|ORDER\\s+BY|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return !rest.match(sql.mid(at)).hasMatch();
}

QString criteriaBlock(const QStringList& criteria, bool joinFollowing)
{
    QString block;
    for (qsizetype i = 0; i < criteria.size(); ++i) {
        // With joinFollowing, ["A=1", "B=2"] gives one indented line each, "A=1 AND " and "B=2 AND
        // ". The last AND joins the existing condition.
        block += u'\n' + kIndent + criteria[i];
        if (i + 1 < criteria.size() || joinFollowing)
            block += QStringLiteral(" AND ");
    }
    return block;
}

}  // namespace

void TQVClientDataSet::setTextParam(const QString& name, const QString& value)
{
    for (auto& macro : macros_) {
        // Names match without regard to letter case, so a name differing only in case replaces the
        // value instead of adding a macro.
        if (macro.first.compare(name, Qt::CaseInsensitive) == 0) {
            macro.second = value;
            return;
        }
    }
    macros_.append({name, value});
}

void TQVClientDataSet::addCriterion(const QString& name, const QString& text, bool enabled)
{
    criteria_.append(Criterion{name, text, enabled});
}

void TQVClientDataSet::setCriterionEnabled(const QString& name, bool enabled)
{
    // Every criterion with that name changes, and an unknown name changes nothing.
    for (auto& c : criteria_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            c.enabled = enabled;
}

QString TQVClientDataSet::substituteMacros(const QString& sql, const QList<QPair<QString, QString>>& macros)
{
    QString text = sql;
    for (const auto& [name, value] : macros)
        text.replace(u'[' + name + u']', value, Qt::CaseInsensitive);
    return text;
}

QString TQVClientDataSet::insertCriteria(const QString& sql, const QStringList& criteria)
{
    QString text = sql;
    const qsizetype marker = text.indexOf(kMarker, 0, Qt::CaseInsensitive);
    if (criteria.isEmpty()) {
        if (marker >= 0)
            text.replace(marker, kMarker.size(), conditionFollows(text, marker + kMarker.size()) ? QStringLiteral("WHERE") : QString());
        return text;
    }
    if (marker >= 0) {
        text.replace(marker, kMarker.size(), QStringLiteral("WHERE"));
        // 5 is the length of "WHERE", so the criteria go right after the word that replaced the
        // marker.
        const qsizetype at = marker + 5;
        return text.insert(at, criteriaBlock(criteria, conditionFollows(text, at)));
    }
    // Without a marker, the criteria follow the first whole word WHERE in the text.
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto whereMatch = where.match(text);
    if (whereMatch.hasMatch()) {
        const qsizetype at = whereMatch.capturedEnd();
        return text.insert(at, criteriaBlock(criteria, conditionFollows(text, at)));
    }
    const QString clause = QStringLiteral("\nWHERE") + criteriaBlock(criteria, false) + u'\n';
    // With no WHERE at all, the new clause goes before GROUP BY if present, otherwise before ORDER
    // BY, otherwise at the end.
    for (const QString& pattern : {QStringLiteral("\\bGROUP\\s+BY\\b"), QStringLiteral("\\bORDER\\s+BY\\b")}) {
        const auto m = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(text);
        if (m.hasMatch())
            return text.insert(m.capturedStart(), clause);
    }
    return text + clause;
}

QString TQVClientDataSet::commandText() const
{
    QStringList enabled;
    for (const auto& c : criteria_)
        if (c.enabled)
            enabled << c.text;
    return substituteMacros(insertCriteria(sql_, enabled), macros_);
}

RecordSet& TQVClientDataSet::open(const fb::Params& params)
{
    if (!connection_)
        throw std::runtime_error(kNoConnection.toStdString());
    records_.load(connection_->query(commandText(), params));
    return records_;
}

}  // namespace core
