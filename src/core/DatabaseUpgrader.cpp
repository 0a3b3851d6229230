/*
 * Reads numbered upgrade scripts from a folder at construction and applies each script above the
 * database's dated version. upgrade compares the stored and pending versions with the highest
 * known script. runScript splits each script into leading clean-ups, a structure part ending at
 * its last definition, and trailing row statements, and commits them as separate transactions. The
 * undated VERSAO_BANCO row written after the structure part lets a later run resume with the rows
 * only.
 */
#include "core/DatabaseUpgrader.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/SqlScript.h"
#include "platform/firebird/Transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace core {

namespace {

// The first structure, before any upgrade script.
constexpr int kFirstVersion = 1;

void runStatements(fb::Connection& connection, fb::Transaction& transaction, const QStringList& statements)
{
    for (const QString& statement : statements) {
        try {
            connection.executeImmediate(transaction, statement);
        } catch (const fb::Error& e) {
            // Up to 2000 characters of the failing statement are appended so the message shows
            // which statement failed; the gdsCode is kept.
            throw fb::Error(e.message() + QStringLiteral("\n\nInstrução:\n") + statement.left(2000), e.gdsCode());
        }
    }
}

}  // namespace

DatabaseUpgrader::DatabaseUpgrader(const QString& folder)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{3})_[A-Za-z0-9_]+\\.sql$"));
    // Sorting by name puts the three-digit prefixes in version order and makes equal numbers
    // adjacent, which the duplicate check below relies on.
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            throw fb::Error(QStringLiteral("Script de atualização com nome fora do padrão NNN_nome.sql: %1").arg(name));
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            throw fb::Error(QStringLiteral("Script de atualização não encontrado: %1").arg(name));
        Script script{match.captured(1).toInt(), name, QString::fromUtf8(file.readAll())};
        if (!scripts_.isEmpty() && scripts_.back().version == script.version)
            throw fb::Error(QStringLiteral("Dois scripts de atualização com o número %1: %2 e %3")
                                .arg(script.version)
                                .arg(scripts_.back().name, name));
        scripts_.append(script);
    }
}

int DatabaseUpgrader::latestVersion() const
{
    // Scripts 002 and 005 give 5; no scripts, or only 000, give 1.
    return scripts_.isEmpty() ? kFirstVersion : std::max(kFirstVersion, scripts_.back().version);
}

int DatabaseUpgrader::LatestVersion() { return DatabaseUpgrader().latestVersion(); }

int DatabaseUpgrader::StoredVersion(fb::Connection& connection)
{
    return int(connection.query(QStringLiteral("select max(VERSAO_VB) from VERSAO_BANCO where DATA_VB is not null"))
                   .scalar(0)
                   .toInt());
}

int DatabaseUpgrader::PendingVersion(fb::Connection& connection)
{
    return int(connection.query(QStringLiteral("select max(VERSAO_VB) from VERSAO_BANCO where DATA_VB is null"))
                   .scalar(0)
                   .toInt());
}

QString DatabaseUpgrader::newerDatabaseMessage(int stored, int known)
{
    return QStringLiteral("O banco de dados está na versão %1, mais nova que a versão %2 que este programa conhece. "
                          "Atualize o programa antes de usar este banco.")
        .arg(stored)
        .arg(known);
}

QList<int> DatabaseUpgrader::upgrade(fb::Connection& connection,
                                     const std::function<void(const Script&)>& progress) const
{
    const int stored = StoredVersion(connection);
    const int pending = PendingVersion(connection);
    const int known = latestVersion();
    // A pending version above the known one also counts as newer, because its structure was
    // applied by a program that knows more scripts.
    if (stored > known || pending > known)
        throw fb::Error(newerDatabaseMessage(std::max(stored, pending), known));
    QList<int> applied;
    for (const Script& script : scripts_) {
        // Example: stored 3 with scripts 001 to 005 runs 004 and 005; if version 4's row is
        // undated, pending is 4 and 004 resumes with its rows.
        if (script.version <= stored)
            continue;
        if (progress)
            progress(script);
        try {
            runScript(connection, script, script.version == pending);
        } catch (const fb::Error& e) {
            throw fb::Error(script.name + QStringLiteral(": ") + e.message(), e.gdsCode());
        }
        applied.append(script.version);
    }
    return applied;
}

void DatabaseUpgrader::runScript(fb::Connection& connection, const Script& script, bool structureDone) const
{
    const QStringList statements = fb::SqlScript::split(script.text);
    qsizetype firstDefinition = -1;
    qsizetype lastDefinition = -1;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        // Only a statement that is exactly COMMIT is refused, because an inner commit would break
        // the step scheme and its resumption.
        if (statements[i].compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)
            throw fb::Error(QStringLiteral("COMMIT não é permitido em um script de atualização."));
        if (fb::SqlScript::isDefinition(statements[i])) {
            if (firstDefinition < 0)
                firstDefinition = i;
            lastDefinition = i;
        }
    }
    const QString version = QString::number(script.version);

    // Rows changed before the first definition (clean-ups a new constraint
    // needs) are committed first: Firebird checks a new key against every
    // record version, so rows deleted in the same transaction would still
    // break it. Such statements must be safe to run again.
    const qsizetype leading = std::max<qsizetype>(firstDefinition, 0);
    // leading is the index of the first definition, or 0 when there is none. Example: statements
    // [delete, create, alter, insert] give leading 1: the delete commits alone, then create and
    // alter commit with the undated row, then the insert commits with the dated row.
    if (!structureDone && leading > 0) {
        fb::Transaction transaction(connection);
        runStatements(connection, transaction, statements.mid(0, leading));
        transaction.commit();
    }
    // With no definitions lastDefinition is -1, so the count is 0: structure is empty and rows is
    // the whole script.
    const QStringList structure = statements.mid(leading, lastDefinition + 1 - leading);
    const QStringList rows = statements.mid(lastDefinition + 1);

    // A script ending with a definition has no rows, so its structure goes into the final
    // transaction together with the dated row.
    if (!structureDone && lastDefinition >= 0 && !rows.isEmpty()) {
        fb::Transaction transaction(connection);
        runStatements(connection, transaction, structure);
        connection.executeImmediate(
            transaction, QStringLiteral("INSERT INTO VERSAO_BANCO (VERSAO_VB, DATA_VB) VALUES (%1, NULL)").arg(version));
        transaction.commit();
        structureDone = true;
    }

    fb::Transaction transaction(connection);
    runStatements(connection, transaction, structureDone ? rows : statements.mid(leading));
    // UPDATE OR INSERT dates the undated row left by step 1 or inserts a new one, so both paths
    // end with one dated row for the version.
    connection.executeImmediate(transaction,
                                QStringLiteral("UPDATE OR INSERT INTO VERSAO_BANCO (VERSAO_VB, DATA_VB) "
                                               "VALUES (%1, CURRENT_TIMESTAMP) MATCHING (VERSAO_VB)")
                                    .arg(version));
    transaction.commit();
}

}  // namespace core
