#pragma once

#include "platform/firebird/Connection.h"

#include <QString>
#include <QStringList>

namespace core {

// Creates the main and access databases from the scripts shipped in the
// executable (db/main and db/access, applied in file-name order), and the
// demonstration data of db/demo.
class DatabaseInstaller {
public:
    enum class Kind { Main, Access, Demo };

    static QStringList scriptNames(Kind kind);
    static QString scriptText(Kind kind, const QString& name);

    // Creates the database file and runs every script. Fails when the file
    // exists already.
    static void create(Kind kind, const fb::ConnectionSettings& settings);
    // Runs the scripts of `kind` on an open, empty database.
    static void install(Kind kind, fb::Connection& connection);

    static int schemaVersion(fb::Connection& connection);
};

}  // namespace core
