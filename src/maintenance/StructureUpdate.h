#pragma once

#include "maintenance/SignedManifest.h"
#include "maintenance/UpdateSettings.h"
#include "maintenance/UpdateTransport.h"
#include "maintenance/VersionNumber.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>
#include <optional>

namespace fb {
struct ConnectionSettings;
}

namespace maintenance {

// The steps of keeping the database structure updater "TalvikSQL" current
// and starting it. The network steps block and run on a worker thread; the
// replacement and the start run on the screen's thread (TfrmAtualizaEstrutura
// drives them).
class StructureUpdate {
public:
    static inline const QString kProgram = QStringLiteral("TalvikSQL");
    static inline const QString kProgramKey = QStringLiteral("TALVIKSQL");
    static inline const QString kManifest = QStringLiteral("TalvikSQL.manifest");
    // The environment variable that carries the database password to it.
    static inline const char kPasswordVariable[] = "TALVIKSQL_SENHA";
    static inline const QString kSystemNumber = QStringLiteral("8");

    StructureUpdate(UpdateSettings settings, std::shared_ptr<UpdateTransport> transport);

    const UpdateSettings& settings() const { return settings_; }
    QString updaterPath() const;
    QString temporaryPath() const;  // the download's name until it is checked

    QUrl versionUrl() const;
    QUrl fileUrl(const QString& fileName, const QDateTime& now) const;

    // The updater's version in the program's folder (1.0.0 when missing).
    VersionNumber localVersion() const;

    // Worker thread: the published version; nothing and `error` set when the
    // service cannot be reached or answers something that is not a version.
    std::optional<VersionNumber> fetchPublishedVersion(QString* error);

    // Worker thread: the signed manifest, then the updater it lists (which
    // must carry `published` as its version), downloaded to temporaryPath()
    // and checked. Empty text when ready to install, else the reason.
    QString downloadUpdater(const VersionNumber& published, const UpdateTransport::Progress& progress,
                            const std::atomic_bool* cancel);

    // Screen thread, after downloadUpdater() succeeded: the checked file
    // takes the updater's name. Empty text on success; on failure the old
    // updater stays.
    QString installDownloaded();

    // How the updater is started: its arguments (the main database's
    // address, the operator, the database client library, the system's
    // number) and the password in its environment, never on its command line.
    struct Launch {
        QString program;
        QStringList arguments;
        QProcessEnvironment environment;
        QString workingDirectory;
    };
    Launch launchCommand(const fb::ConnectionSettings& database, const QString& currentUser) const;
    // Starts it without waiting; false and `error` set when it could not start.
    static bool start(const Launch& launch, QString* error);

    static QString failedReplaceMessage();
    static QString missingUpdaterMessage();

private:
    UpdateSettings settings_;
    std::shared_ptr<UpdateTransport> transport_;
    std::optional<ManifestFile> downloaded_;
};

}  // namespace maintenance
