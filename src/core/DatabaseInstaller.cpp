/*
 * Builds new databases from SQL scripts compiled into the program's resources. create checks for
 * the file, creates it, opens a connection and hands it to install. install runs every script of
 * the kind's resource folder in name order and puts the script's name in front of any error
 * message. schemaVersion reads the highest dated VERSAO_BANCO row.
 */
#include "core/DatabaseInstaller.h"

#include "platform/firebird/Error.h"
#include "platform/firebird/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core {

namespace {

QString folder(DatabaseInstaller::Kind kind)
{
    switch (kind) {
    case DatabaseInstaller::Kind::Main:
        return QStringLiteral(":/db/main");
    case DatabaseInstaller::Kind::Access:
        return QStringLiteral(":/db/access");
    case DatabaseInstaller::Kind::Demo:
        break;
    }
    // Demo falls through to this return, so every path returns a folder.
    return QStringLiteral(":/db/demo");
}

}  // namespace

QStringList DatabaseInstaller::scriptNames(Kind kind)
{
    QStringList names = QDir(folder(kind)).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return names;
}

QString DatabaseInstaller::scriptText(Kind kind, const QString& name)
{
    QFile file(folder(kind) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Script de banco de dados não encontrado: %1").arg(name));
    return QString::fromUtf8(file.readAll());
}

void DatabaseInstaller::create(Kind kind, const fb::ConnectionSettings& settings)
{
    // An address containing a colon (a remote host:path, or a drive letter) is not checked
    // locally; only a local path that already exists is refused.
    if (!settings.address.contains(u':') && QFileInfo::exists(settings.address))
        throw fb::Error(QStringLiteral("O arquivo %1 já existe.").arg(settings.address));
    fb::Connection::createDatabase(settings);
    fb::Connection connection(settings);
    install(kind, connection);
}

void DatabaseInstaller::install(Kind kind, fb::Connection& connection)
{
    const QStringList names = scriptNames(kind);
    if (names.isEmpty())
        throw fb::Error(QStringLiteral("Nenhum script de banco de dados foi incluído no programa."));
    for (const QString& name : names) {
        try {
            fb::SqlScript::run(connection, scriptText(kind, name));
        } catch (const fb::Error& e) {
            // The gdsCode is kept so callers can still tell the database error apart.
            throw fb::Error(name + QStringLiteral(": ") + e.message(), e.gdsCode());
        }
    }
}

int DatabaseInstaller::schemaVersion(fb::Connection& connection)
{
    // The highest completed version (a row without a date is an upgrade
    // still under way; see DatabaseUpgrader).
    return int(connection.query(QStringLiteral("select max(VERSAO_VB) from VERSAO_BANCO where DATA_VB is not null"))
                   .scalar(0)
                   .toInt());
}

}  // namespace core
