/*
 * Handles the command-line side of the structure updater. TalvikSqlArguments::parse checks the
 * four positional arguments and the optional --console flag. RunStructureUpgrade builds the
 * connection settings and calls UpgradeDatabaseStructure. It turns a database or standard
 * exception into a message and exit code 1. All text goes through the output callback, so the
 * caller chooses where it appears.
 */
#include "maintenance/TalvikSqlCommand.h"

#include "core/DatabaseUpgrader.h"
#include "maintenance/StructureUpdate.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"

#include <QFileInfo>

#include <exception>

namespace maintenance {

QString TalvikSqlUsage()
{
    return QStringLiteral("Uso: TalvikSQL ENDERECO_DO_BANCO USUARIO BIBLIOTECA_CLIENTE SISTEMA [--console]\n"
                          "A senha do banco vem da variável de ambiente %1 ou da primeira linha da entrada padrão.")
        .arg(QString::fromLatin1(StructureUpdate::kPasswordVariable));
}

std::optional<TalvikSqlArguments> TalvikSqlArguments::parse(const QStringList& arguments, QString* error)
{
    TalvikSqlArguments parsed;
    QStringList positional;
    // --console may appear anywhere. Every other argument is positional, so a misspelled flag
    // breaks the count of four and shows the usage text.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--console"))
            parsed.console = true;
        else
            positional << argument;
    }
    if (positional.size() != 4) {
        *error = TalvikSqlUsage();
        return std::nullopt;
    }
    parsed.address = positional[0];
    parsed.user = positional[1];
    parsed.clientLibrary = positional[2];
    parsed.system = positional[3];
    if (parsed.address.trimmed().isEmpty()) {
        *error = QStringLiteral("O endereço do banco de dados não foi informado.");
        return std::nullopt;
    }
    // Only the system number that StructureUpdate::launchCommand passes is accepted.
    if (parsed.system != StructureUpdate::kSystemNumber) {
        *error = QStringLiteral("Sistema %1 desconhecido: este atualizador serve ao sistema %2 (Talvik Folha).")
                     .arg(parsed.system, StructureUpdate::kSystemNumber);
        return std::nullopt;
    }
    return parsed;
}

void UpgradeDatabaseStructure(const fb::ConnectionSettings& settings,
                              const std::function<void(const QString&)>& output)
{
    fb::Connection connection(settings);
    const core::DatabaseUpgrader upgrader;
    // The version is read before upgrading so the closing message can show the start. For example,
    // "from 12 to 15" when 15 is the last script applied.
    const int before = core::DatabaseUpgrader::StoredVersion(connection);
    const QList<int> applied = upgrader.upgrade(connection, [&output](const core::DatabaseUpgrader::Script& script) {
        output(QStringLiteral("Aplicando %1...").arg(script.name));
    });
    if (applied.isEmpty())
        output(QStringLiteral("O banco já está na versão %1.").arg(before));
    else
        output(QStringLiteral("Banco atualizado da versão %1 para a versão %2.").arg(before).arg(applied.back()));
}

int RunStructureUpgrade(const TalvikSqlArguments& arguments, const QString& password,
                        const std::function<void(const QString&)>& output)
{
    try {
        fb::ConnectionSettings settings;
        // A path of this machine goes through the embedded engine, as it does
        // for the program itself.
        settings.address = QFileInfo::exists(arguments.address) ? QFileInfo(arguments.address).absoluteFilePath()
                                                                : arguments.address;
        settings.password = password;
        settings.clientLibrary = arguments.clientLibrary;
        output(QStringLiteral("Banco de dados: %1").arg(arguments.address));
        if (!arguments.user.isEmpty())
            output(QStringLiteral("Solicitado por: %1").arg(arguments.user));
        UpgradeDatabaseStructure(settings, output);
        return 0;
    } catch (const fb::Error& e) {
        output(QStringLiteral("Erro do banco de dados: ") + e.message());
    } catch (const std::exception& e) {
        output(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
    // This is reached only after a caught exception; success returns 0 inside the try.
    return 1;
}

}  // namespace maintenance
