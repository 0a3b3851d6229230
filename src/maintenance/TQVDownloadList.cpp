/*
 * Runs the download list as a chain of items. start resets the run's state and calls processItem.
 * processItem skips disabled items, runs work for one item on the worker thread and, in the
 * completion callback, records the report, emits itemFinished and moves on to the next index. The
 * first item that needs a download fetches the signed manifest, and the rest of the run reuses it,
 * failure included. Each file arrives under a temporary name and replaces its target only after
 * DownloadAndVerify and InstallVerified both succeed.
 */
#include "maintenance/TQVDownloadList.h"

#include "maintenance/UpdateSettings.h"
#include "maintenance/VerifiedDownload.h"

#include <QDir>
#include <QFileInfo>

namespace maintenance {

TQVDownloadList::TQVDownloadList(std::shared_ptr<UpdateTransport> transport, QByteArray publicKey,
                                 QString appFolder, QObject* parent)
    : QObject(parent), transport_(std::move(transport)), publicKey_(std::move(publicKey)),
      appFolder_(std::move(appFolder))
{
}

TQVDownloadList::~TQVDownloadList()
{
    // cancel_ is set before waiting, so a download in progress, which is handed this flag, can see
    // it.
    cancel_ = true;
    worker_.wait();
}

QString TQVDownloadList::fileNameOf(const TQVDownloadItem& item)
{
    QString name = item.Arquivo;
    name.replace(u'\\', u'/');
    // Backslashes count as separators: "pasta\sub\a.dll" gives "a.dll", which PlainFileName then
    // screens.
    return PlainFileName(name.section(u'/', -1));
}

QString TQVDownloadList::targetFolder(const TQVDownloadItem& item) const
{
    if (item.Arquivo.trimmed().isEmpty() || item.Destino.trimmed().isEmpty())
        return {};
    QString app = QDir::fromNativeSeparators(appFolder_);
    if (!app.endsWith(u'/'))
        app += u'/';
    QString folder = item.Destino;
    // With appFolder_ "/opt/app" and Destino "%APP%\libs", the text becomes "/opt/app//libs", then
    // "/opt/app/libs", and finally "/opt/app/libs/".
    folder.replace(QStringLiteral("%APP%"), app, Qt::CaseInsensitive);
    folder.replace(u'\\', u'/');
    folder.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

void TQVDownloadList::start()
{
    // A second start while a run is in progress is ignored.
    if (running_)
        return;
    running_ = true;
    cancel_ = false;
    manifest_.reset();
    manifestError_.clear();
    manifestRead_ = false;
    reports_.clear();
    processItem(0);
}

void TQVDownloadList::cancel() { cancel_ = true; }

void TQVDownloadList::processItem(int index)
{
    while (index < Items.size() && !Items[index].Enabled)
        ++index;
    // Cancel is checked only here, between items. A list with no enabled item left finishes at
    // once.
    if (index >= Items.size() || cancel_) {
        running_ = false;
        emit finished(cancel_);
        return;
    }
    worker_.run(this, [this, index] { current_ = work(index); },
                [this, index] {
                    reports_.append(current_);
                    emit itemFinished(current_);
                    processItem(index + 1);
                });
}

// Worker thread.
TQVDownloadList::ItemReport TQVDownloadList::work(int index)
{
    const TQVDownloadItem item = Items[index];
    ItemReport report;
    report.index = index;
    report.file = fileNameOf(item);
    const QString folder = targetFolder(item);
    if (folder.isEmpty())
        return report;  // Skipped
    if (report.file.isEmpty()) {
        report.outcome = ItemOutcome::Failed;
        report.error = QStringLiteral("Nome de arquivo inválido: %1").arg(item.Arquivo);
        return report;
    }
    if (item.Tipo == TQVTipoDownload::tdBaixarInexistente && QFileInfo::exists(folder + report.file)) {
        report.outcome = ItemOutcome::Present;
        return report;
    }
    // Failed is the default from here on, and only a complete download and install changes it.
    report.outcome = ItemOutcome::Failed;
    if (!manifestRead_) {
        // The flag is set before the fetch, so later items do not retry a failed fetch and all
        // report the same manifestError_.
        manifestRead_ = true;
        if (UrlServidor.isEmpty()) {
            manifestError_ = UpdateSettings::missingDownloadMessage();
        } else {
            const UpdateTransport::Result answer = transport_->get(UrlServidor.resolved(QUrl(kManifest)));
            if (!answer.ok)
                manifestError_ = answer.error.isEmpty() ? QStringLiteral("O manifesto dos arquivos não foi recebido.")
                                                        : answer.error;
            else
                manifest_ = SignedManifest::verify(answer.body, publicKey_, &manifestError_);
        }
    }
    if (!manifest_) {
        report.error = manifestError_;
        return report;
    }
    const ManifestFile* entry = manifest_->find(report.file);
    if (!entry) {
        report.error = QStringLiteral("O arquivo %1 não consta do manifesto da atualização.").arg(report.file);
        return report;
    }
    // The target's name is the manifest's (plain) file name.
    const QString target = folder + entry->name;
    const QString temporary = target + QStringLiteral(".download");
    const QString fileName = report.file;
    // This callback runs on the worker. PostTo hands each update to this object instead of
    // emitting from the worker.
    const auto progress = [this, index, fileName](qint64 received, qint64 total) {
        PostTo(this, [this, index, fileName, received, total] { emit this->progress(index, fileName, total, received); });
    };
    // Arquivo is percent-encoded except for slashes, so spaces or "#" stay part of the path, and
    // the result is resolved against UrlServidor.
    QUrl url = UrlServidor.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(item.Arquivo, "/"))));
    report.error = DownloadAndVerify(*transport_, url, *entry, temporary, progress, &cancel_);
    if (report.error.isEmpty())
        report.error = InstallVerified(temporary, target, *entry);
    if (report.error.isEmpty())
        report.outcome = ItemOutcome::Downloaded;
    return report;
}

}  // namespace maintenance
