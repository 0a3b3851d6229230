#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace fb {
class Connection;
}

namespace core {

// Brings an existing main database to the structure of this program with
// the numbered scripts db/upgrade/NNN_name.sql (compiled in as
// ":/db/upgrade/..."). VERSAO_BANCO holds one row per applied version; the
// highest one with a date is the database's version. Every script whose
// number is above it runs, in order, and stores its number as the new
// version together with its last changes.
//
// Firebird makes a column or table usable only after the transaction that
// creates it commits, so a script runs as at most two transactions:
//   1. its statements up to its last definition (CREATE, ALTER, ...), with
//      the version row stored without a date (structure applied);
//   2. the statements after that (rows that may use the new structure),
//      with the version row dated.
// A script without definitions, or ending with one, runs as one
// transaction. A failure in step 1 leaves the database as it was; a failure
// in step 2 leaves the version undated, and the next run resumes with
// step 2 of that script.
class DatabaseUpgrader {
public:
    struct Script {
        int version = 0;
        QString name;  // file name
        QString text;
    };

    // Scripts of `folder` by number. A file whose name is not NNN_name.sql,
    // or a number used twice, raises fb::Error.
    explicit DatabaseUpgrader(const QString& folder = QStringLiteral(":/db/upgrade"));

    const QList<Script>& scripts() const { return scripts_; }
    // The version this program's structure has: the highest script number
    // (1, the first structure, without scripts).
    int latestVersion() const;
    static int LatestVersion();

    // The highest completed version (dated row) of the database.
    static int StoredVersion(fb::Connection& connection);
    // The version whose rows step is still to run, 0 when none.
    static int PendingVersion(fb::Connection& connection);

    // Applies what is missing; returns the versions applied (empty when the
    // database was current). A database newer than this program, or a
    // failing script, raises fb::Error naming the script; `progress` hears
    // each script before it runs.
    QList<int> upgrade(fb::Connection& connection,
                       const std::function<void(const Script&)>& progress = {}) const;

    static QString newerDatabaseMessage(int stored, int known);

private:
    void runScript(fb::Connection& connection, const Script& script, bool structureDone) const;

    QList<Script> scripts_;
};

}  // namespace core
