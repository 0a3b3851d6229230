/*
 * Keeps the database structure updater in the program's folder current and starts it.
 * fetchPublishedVersion asks the service for the published version. downloadUpdater fetches the
 * signed manifest, downloads the listed updater under a temporary name, checks it and records the
 * entry in downloaded_. installDownloaded works only while that record is set: it moves the
 * checked file over the updater and then clears the record. launchCommand describes the process,
 * and start runs it detached.
 */
#include "maintenance/StructureUpdate.h"

#include "maintenance/VerifiedDownload.h"
#include "platform/firebird/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrlQuery>

namespace maintenance {

StructureUpdate::StructureUpdate(UpdateSettings settings, std::shared_ptr<UpdateTransport> transport)
    : settings_(std::move(settings)), transport_(std::move(transport))
{
}

QString StructureUpdate::updaterPath() const { return QDir(settings_.appFolder).filePath(kProgram); }

// The download sits in the same folder as the updater, under the updater's name plus a suffix.
QString StructureUpdate::temporaryPath() const { return updaterPath() + QStringLiteral("_updated"); }

QUrl StructureUpdate::versionUrl() const
{
    // resolved() follows URL rules. With a service URL ending in "/", the path is appended.
    // Without the slash, the path replaces the last segment.
    QUrl url = settings_.serviceUrl.resolved(QUrl(QStringLiteral("index.php/versao/listar")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("programa"), kProgramKey);
    url.setQuery(query);
    return url;
}

QUrl StructureUpdate::fileUrl(const QString& fileName, const QDateTime& now) const
{
    QUrl url = settings_.serviceUrl.resolved(QUrl(QStringLiteral("download.php")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("update"), QStringLiteral("true"));
    query.addQueryItem(QStringLiteral("filename"), fileName);
    // A new address each time, so no cache answers with an old copy.
    query.addQueryItem(QStringLiteral("seed"), now.toString(QStringLiteral("ddMMyyyyhhmmss")));
    url.setQuery(query);
    return url;
}

VersionNumber StructureUpdate::localVersion() const { return ReadProgramVersion(updaterPath(), kProgram); }

std::optional<VersionNumber> StructureUpdate::fetchPublishedVersion(QString* error)
{
    if (settings_.serviceUrl.isEmpty()) {
        *error = UpdateSettings::missingServiceMessage();
        return std::nullopt;
    }
    const UpdateTransport::Result answer = transport_->get(versionUrl());
    if (!answer.ok) {
        *error = answer.error.isEmpty() ? QStringLiteral("O serviço de atualização não respondeu.") : answer.error;
        return std::nullopt;
    }
    // Only the first 100 bytes are read as the version. The error message quotes at most 40 bytes,
    // trimmed.
    const auto version = VersionNumber::parse(QString::fromUtf8(answer.body.left(100)));
    if (!version)
        *error = QStringLiteral("O serviço de atualização respondeu uma versão inválida: %1")
                     .arg(QString::fromUtf8(answer.body.left(40)).trimmed());
    return version;
}

QString StructureUpdate::downloadUpdater(const VersionNumber& published, const UpdateTransport::Progress& progress,
                                         const std::atomic_bool* cancel)
{
    // The record is cleared first, so a failed attempt never leaves an earlier checked entry for
    // installDownloaded.
    downloaded_.reset();
    // One timestamp serves both requests, so the manifest and the program are fetched with the
    // same seed.
    const QDateTime now = QDateTime::currentDateTime();
    const UpdateTransport::Result answer = transport_->get(fileUrl(kManifest, now));
    if (!answer.ok)
        return answer.error.isEmpty() ? QStringLiteral("O manifesto da atualização não foi recebido.") : answer.error;
    QString error;
    const auto manifest = SignedManifest::verify(answer.body, settings_.publicKey, &error);
    if (!manifest)
        return error;
    const ManifestFile* entry = manifest->find(kProgram);
    if (!entry)
        return QStringLiteral("O manifesto da atualização não traz o %1.").arg(kProgram);
    const auto signedVersion = VersionNumber::parse(entry->version);
    // The signed version must equal the unsigned published one before anything is downloaded. For
    // example, published 1.2.0 with a manifest entry of 1.1.9 stops here.
    if (!signedVersion || !(*signedVersion == published))
        return QStringLiteral("A versão do %1 no manifesto (%2) difere da versão publicada (%3).")
            .arg(kProgram, entry->version, published.text());
    error = DownloadAndVerify(*transport_, fileUrl(entry->name, now), *entry, temporaryPath(), progress, cancel);
    if (!error.isEmpty())
        return error;
    // The program must say the version it was published as, or it would be
    // downloaded again at every run.
    const VersionNumber carried = ReadProgramVersion(temporaryPath(), kProgram);
    if (!(carried == published)) {
        // The rejected file is deleted so it does not stay under the temporary name.
        QFile::remove(temporaryPath());
        return QStringLiteral("O %1 recebido traz a versão %2, e não a versão publicada %3.")
            .arg(kProgram, carried.text(), published.text());
    }
    downloaded_ = *entry;
    return {};
}

QString StructureUpdate::installDownloaded()
{
    if (!downloaded_)
        return QStringLiteral("Nenhuma atualização verificada para instalar.");
    const QString error = InstallVerified(temporaryPath(), updaterPath(), *downloaded_);
    // The record is reset whatever the outcome, so a retry needs a fresh download.
    downloaded_.reset();
    return error;
}

StructureUpdate::Launch StructureUpdate::launchCommand(const fb::ConnectionSettings& database,
                                                       const QString& currentUser) const
{
    Launch launch;
    launch.program = updaterPath();
    // The order is address, operator, client library, system number, which is what
    // TalvikSqlArguments::parse expects. The password travels only in the environment.
    launch.arguments = {database.address, currentUser, database.clientLibrary, kSystemNumber};
    launch.environment = QProcessEnvironment::systemEnvironment();
    launch.environment.insert(QString::fromLatin1(kPasswordVariable), database.password);
    launch.workingDirectory = settings_.appFolder;
    return launch;
}

bool StructureUpdate::start(const Launch& launch, QString* error)
{
    QProcess process;
    process.setProgram(launch.program);
    process.setArguments(launch.arguments);
    process.setProcessEnvironment(launch.environment);
    process.setWorkingDirectory(launch.workingDirectory);
    // Standard input is the null device, so a read from it ends at once instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    // startDetached returns once the process is launched. This QProcess only holds the settings
    // and is not waited on.
    if (process.startDetached())
        return true;
    if (error)
        *error = QStringLiteral("Não foi possível iniciar o aplicativo de atualização do banco de dados: %1")
                     .arg(process.errorString());
    return false;
}

QString StructureUpdate::failedReplaceMessage()
{
    return QStringLiteral("Falha na atualização, verifique se o aplicativo de ") + kProgram.toLower()
        + QStringLiteral(" esta aberto.");
}

QString StructureUpdate::missingUpdaterMessage()
{
    return QStringLiteral("Não foi possível encontrar o aplicativo de atualização do banco de dados.");
}

}  // namespace maintenance
