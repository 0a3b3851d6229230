/*
 * Runs a BackupJob from start to conclude. start resets the per-run state and picks the path. An
 * embedded address runs on a worker thread that drives the service manager and posts its lines and
 * its end back to the job through queued calls. A server address runs gbak as a child process
 * whose signals feed output and end the run. Both paths end in conclude, which moves the temporary
 * result into place, removes what is left, sets the outcome and emits finished. running_ guards
 * against a second start, and cancelled_ turns any ending into Cancelled.
 */
#include "maintenance/BackupJob.h"

#include "platform/firebird/Error.h"
#include "platform/firebird/ServiceManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cstdio>
#include <unistd.h>

namespace maintenance {

namespace {

// A hidden name beside the target, unique to this process.
QString temporaryNameFor(const QString& target)
{
    // For a target "/data/FOLHA.fbk" in process 1234 this gives "/data/.FOLHA.fbk.1234.tmp". Being
    // in the same folder lets conclude rename or link it within one file system.
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".")
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".tmp");
}

}  // namespace

QString BackupFileName(const QString& folder, const QDateTime& when)
{
    // The time is written as two-digit day, month, year, hour and minute, so a backup made at
    // 14:05 gets a name ending "_1405.fbk".
    return QDir(folder).filePath(QStringLiteral("FOLHA_") + when.toString(QStringLiteral("ddMMyy_HHmm"))
                                 + QStringLiteral(".fbk"));
}

BackupJob::BackupJob(QObject* parent) : QObject(parent) {}

// The process is disconnected before it is killed, so its finished handler cannot run conclude
// during destruction. The worker is told to stop and then joined. It still reads the service to
// its end, so the join waits for that. running_ still being true means conclude never ran, so the
// temporary file is removed here.
BackupJob::~BackupJob()
{
    if (process_) {
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(-1);
    }
    if (stop_)
        *stop_ = true;
    if (worker_.joinable())
        worker_.join();
    if (running_)
        QFile::remove(temporary_);
}

// Order of search: an explicit path, then a "gbak" executable beside the program, then one on the
// PATH. Failing all three, the bare name is left for QProcess to resolve.
QString BackupJob::gbakPath() const
{
    if (!gbakPath_.isEmpty())
        return gbakPath_;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/gbak");
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString found = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    return found.isEmpty() ? QStringLiteral("gbak") : found;
}

// A call while a run is active is ignored. For a backup the target is the backup file. For a
// restore it is the database: made absolute when embedded, kept as given for a server address.
void BackupJob::start(Kind kind, const fb::ConnectionSettings& settings, const QString& file)
{
    if (running_)
        return;
    kind_ = kind;
    cancelled_ = false;
    outcome_ = Outcome::Failed;
    lastArguments_.clear();
    const bool embedded = fb::IsEmbeddedAddress(settings.address);
    target_ = kind == Kind::Backup ? QFileInfo(file).absoluteFilePath()
                                   : (embedded ? QFileInfo(settings.address).absoluteFilePath() : settings.address);
    sourceFile_ = kind == Kind::Restore ? QFileInfo(file).absoluteFilePath() : QString();
    running_ = true;
    // running_ is already true here, so conclude can end the run normally: with a Failed outcome
    // and the message.
    if (kind == Kind::Restore && embedded && QFileInfo::exists(target_)) {
        conclude(false, QStringLiteral("O banco de dados %1 já existe; a restauração não substitui um banco.").arg(target_));
        return;
    }
    // A restore to a server creates the database there itself (gbak -c refuses an existing one).
    temporary_ = (kind == Kind::Restore && !embedded) ? QString() : temporaryNameFor(target_);
    // Clears a leftover temporary with the same name from an earlier run of this process.
    if (!temporary_.isEmpty())
        QFile::remove(temporary_);
    if (embedded)
        startService(kind, settings);
    else
        startGbak(kind, settings);
}

void BackupJob::startService(Kind kind, const fb::ConnectionSettings& settings)
{
    // A backup reads the real database and writes the temporary file. A restore reads sourceFile_
    // and creates the database under the temporary name.
    const QString database = kind == Kind::Backup ? QFileInfo(settings.address).absoluteFilePath() : temporary_;
    const QString backupFile = kind == Kind::Backup ? temporary_ : QString();
    // The stop flag is shared with the thread, so it stays valid even if the job is destroyed
    // first.
    stop_ = std::make_shared<std::atomic_bool>(false);
    auto stop = stop_;
    // The QPointer makes the queued calls do nothing once the job is gone.
    QPointer<BackupJob> self(this);
    const QString source = kind == Kind::Backup ? QString() : sourceFile_;
    // The thread captures only copies and never touches members directly; results come back
    // through queued calls.
    worker_ = std::thread([self, stop, settings, kind, database, backupFile, source] {
        bool ok = false;
        QString message;
        try {
            fb::ServiceManager manager(settings);
            if (kind == Kind::Backup)
                manager.startBackup(database, backupFile);
            else
                manager.startRestore(source, database);
            // The engine's service cannot be stopped once started: a
            // cancelled run is read to its end, unseen, so its partial file
            // is removed only after nothing writes it any more.
            QString line;
            for (;;) {
                const fb::ServiceManager::Read read = manager.readLine(line);
                if (read == fb::ServiceManager::Read::Finished) {
                    ok = true;
                    break;
                }
                // After a cancel, lines are still read to drain the service, but they are no
                // longer shown.
                if (read == fb::ServiceManager::Read::Line && !*stop)
                    QMetaObject::invokeMethod(self, [self, line] {
                        if (self)
                            emit self->output(line);
                    }, Qt::QueuedConnection);
            }
            manager.detach();
        } catch (const fb::Error& e) {
            message = e.message();
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        }
        // Posted on every ending, including after an exception, so the job always reaches
        // conclude.
        QMetaObject::invokeMethod(self, [self, ok, message] {
            if (self)
                self->serviceEnded(ok, message);
        }, Qt::QueuedConnection);
    });
}

// Runs on the job's thread after the worker's last posted call, so the join only waits for the
// thread to return. A cancelled run is passed as not ok; conclude still reports it as Cancelled.
void BackupJob::serviceEnded(bool ok, const QString& message)
{
    if (worker_.joinable())
        worker_.join();
    stop_.reset();
    conclude(ok && !cancelled_, message);
}

void BackupJob::startGbak(Kind kind, const fb::ConnectionSettings& settings)
{
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // The password travels in the child's environment, which other users
    // cannot read, never on its command line.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), settings.user);
    environment.insert(QStringLiteral("ISC_PASSWORD"), settings.password);
    process_->setProcessEnvironment(environment);
    // Backup: "-b -v <database> <temporary>". Restore: "-c -v <backup file> <database>", written
    // straight to the server with no temporary.
    if (kind == Kind::Backup)
        lastArguments_ = {QStringLiteral("-b"), QStringLiteral("-v"), settings.address, temporary_};
    else
        lastArguments_ = {QStringLiteral("-c"), QStringLiteral("-v"), sourceFile_, settings.address};
    // Each chunk is emitted as one text, which may hold several lines. Only a single trailing
    // newline is dropped, so the log shows no extra blank line.
    connect(process_.get(), &QProcess::readyRead, this, [this] {
        const QString text = QString::fromLocal8Bit(process_->readAll());
        if (!text.isEmpty())
            emit output(text.endsWith(u'\n') ? text.chopped(1) : text);
    });
    connect(process_.get(), &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        const QString rest = QString::fromLocal8Bit(process_->readAll());
        if (!rest.isEmpty())
            emit output(rest.endsWith(u'\n') ? rest.chopped(1) : rest);
        // The process is inside its own signal here, so ownership is released and deletion is
        // deferred, not done at once.
        process_.release()->deleteLater();
        // Only a normal exit with code 0 counts as success. A kill from cancel arrives here as a
        // crash exit.
        const bool ok = status == QProcess::NormalExit && exitCode == 0;
        conclude(ok && !cancelled_,
                 ok ? QString() : QStringLiteral("a ferramenta de backup terminou com o código %1").arg(exitCode));
    });
    connect(process_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Other process errors are followed by finished, which ends the run there. Only a failed
        // start never emits finished.
        if (error != QProcess::FailedToStart)
            return;
        // The error text is read before the process is released.
        const QString message = process_->errorString();
        process_.release()->deleteLater();
        conclude(false, QStringLiteral("não foi possível executar %1: %2").arg(gbakPath(), message));
    });
    // Echoes the command line. The password is only in the environment, so it does not appear in
    // the log.
    emit output(QStringLiteral("gbak ") + lastArguments_.join(u' '));
    process_->start(gbakPath(), lastArguments_);
}

// Repeated or idle calls do nothing. A service run is only flagged and keeps draining until it
// ends; a gbak run is killed. Both reach conclude with cancelled_ set.
void BackupJob::cancel()
{
    if (!running_ || cancelled_)
        return;
    cancelled_ = true;
    if (stop_)
        *stop_ = true;
    if (process_)
        process_->kill();
}

// Runs exactly once per started run, from whichever path ended it.
void BackupJob::conclude(bool ok, const QString& message)
{
    if (ok && !temporary_.isEmpty()) {
        // rename() replaces a file of the same name in one step, so a reader
        // sees the old or the new backup, never a partial one; a restore
        // links the new database in place, failing if one appeared meanwhile.
        const QByteArray from = QFile::encodeName(temporary_);
        const QByteArray to = QFile::encodeName(target_);
        if (kind_ == Kind::Backup) {
            if (std::rename(from.constData(), to.constData()) != 0) {
                ok = false;
                emit output(QStringLiteral("Não foi possível renomear o arquivo para %1.").arg(target_));
            }
        } else if (::link(from.constData(), to.constData()) != 0) {
            ok = false;
            emit output(QStringLiteral("Não foi possível criar o banco %1.").arg(target_));
        }
    }
    if (!temporary_.isEmpty() && QFileInfo::exists(temporary_))
        QFile::remove(temporary_);
    running_ = false;
    // Cancelled takes precedence: even a run that finished ok reports Cancelled. An empty line
    // comes before the banner in the log.
    if (cancelled_) {
        outcome_ = Outcome::Cancelled;
        emit output(QString());
        emit output(kCancelled);
    } else if (ok) {
        outcome_ = Outcome::Succeeded;
        emit output(kind_ == Kind::Backup ? QStringLiteral("***** BACKUP CONCLUÍDO COM SUCESSO: %1 *****").arg(target_)
                                          : QStringLiteral("***** RESTAURAÇÃO CONCLUÍDA COM SUCESSO: %1 *****").arg(target_));
    } else {
        outcome_ = Outcome::Failed;
        if (!message.isEmpty())
            emit output(message);
        emit output(kind_ == Kind::Backup ? QStringLiteral("***** FALHA NO BACKUP: nenhum arquivo foi gravado *****")
                                          : QStringLiteral("***** FALHA NA RESTAURAÇÃO: nenhum banco foi criado *****"));
    }
    emit finished(outcome_);
}

// Returns at once when nothing is running, for example after start refused an existing database
// and concluded synchronously.
BackupJob::Outcome BackupJob::waitForFinished()
{
    if (running_) {
        QEventLoop loop;
        connect(this, &BackupJob::finished, &loop, &QEventLoop::quit);
        if (running_)
            loop.exec();
    }
    return outcome_;
}

}  // namespace maintenance
