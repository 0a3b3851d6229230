#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace fb {
struct ConnectionSettings;
}

namespace maintenance {

// The database structure updater TalvikSQL:
//   TalvikSQL ENDERECO USUARIO BIBLIOTECA_CLIENTE SISTEMA [--console]
// ENDERECO is the main database (a path for the embedded engine, or
// host/port:path), USUARIO the operator who asked for the update,
// BIBLIOTECA_CLIENTE the Firebird client library's file name and SISTEMA
// the system's number ("8"). The database password comes from the
// environment (TALVIKSQL_SENHA) or, without it, from the first line of
// standard input; never from the command line.
struct TalvikSqlArguments {
    QString address;
    QString user;
    QString clientLibrary;
    QString system;
    bool console = false;

    static std::optional<TalvikSqlArguments> parse(const QStringList& arguments, QString* error);
};

QString TalvikSqlUsage();

// Brings the database to this program's structure with core::DatabaseUpgrader,
// reporting each step through `output`. Errors (a database newer than this
// program, a failing script) are raised as fb::Error.
void UpgradeDatabaseStructure(const fb::ConnectionSettings& settings,
                              const std::function<void(const QString&)>& output);

// Applies the upgrade scripts the database lacks, each in its own
// transaction; reports each step through `output`. Returns the process's
// exit code: 0 when the database is current, 1 on any error (a database
// newer than this program included).
int RunStructureUpgrade(const TalvikSqlArguments& arguments, const QString& password,
                        const std::function<void(const QString&)>& output);

}  // namespace maintenance
