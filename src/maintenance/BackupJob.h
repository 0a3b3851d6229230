#pragma once

#include "platform/firebird/Connection.h"

#include <QDateTime>
#include <QObject>
#include <QProcess>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace maintenance {

// "<folder>/FOLHA_ddmmyy_hhnn.fbk": the name of a backup made at `when`.
QString BackupFileName(const QString& folder, const QDateTime& when);

// Copies a database to a backup file, or a backup file back to a new
// database, streaming the tool's verbose log.
//
// An embedded database (an address without a host) is copied by the
// engine's service manager inside this program, since another process
// cannot open a file this one holds; a server address by the server's gbak,
// which gets the password through its environment, never its arguments.
// The result is written to a temporary name beside the target and renamed
// into place only on success: a failed or cancelled run leaves no file and
// never touches an earlier one. A restore never replaces an existing database.
class BackupJob : public QObject {
    Q_OBJECT
public:
    enum class Kind { Backup, Restore };
    enum class Outcome { Succeeded, Failed, Cancelled };

    explicit BackupJob(QObject* parent = nullptr);
    ~BackupJob() override;

    // The gbak used for server addresses; default: beside the program, else on the PATH.
    void setGbakPath(const QString& path) { gbakPath_ = path; }
    QString gbakPath() const;

    // `settings.address` is the database; `file` the backup file.
    void start(Kind kind, const fb::ConnectionSettings& settings, const QString& file);
    void cancel();
    bool isRunning() const { return running_; }
    // Runs the event loop until the run has ended.
    Outcome waitForFinished();
    Outcome outcome() const { return outcome_; }
    // The arguments given to the last gbak run (empty for the service manager).
    QStringList lastArguments() const { return lastArguments_; }

    static inline const QString kCancelled = QStringLiteral("***** BACKUP CANCELADO !!! *****");

signals:
    void output(const QString& text);
    void finished(maintenance::BackupJob::Outcome outcome);

private:
    void startService(Kind kind, const fb::ConnectionSettings& settings);
    void startGbak(Kind kind, const fb::ConnectionSettings& settings);
    void serviceEnded(bool ok, const QString& message);
    void conclude(bool ok, const QString& message);

    QString gbakPath_;
    Kind kind_ = Kind::Backup;
    QString target_;     // final file name
    QString temporary_;  // where the tool writes
    QString sourceFile_; // the backup file a restore reads
    bool running_ = false;
    bool cancelled_ = false;
    Outcome outcome_ = Outcome::Failed;
    QStringList lastArguments_;
    std::unique_ptr<QProcess> process_;
    std::thread worker_;
    std::shared_ptr<std::atomic_bool> stop_;
};

}  // namespace maintenance
