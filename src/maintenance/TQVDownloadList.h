#pragma once

#include "maintenance/SignedManifest.h"
#include "maintenance/UpdateTransport.h"
#include "maintenance/WorkerThread.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

namespace maintenance {

enum class TQVTipoDownload {
    tdSempreBaixar,       // always downloaded
    tdBaixarInexistente,  // downloaded only when the target file does not exist
};

struct TQVDownloadItem {
    QString Arquivo;  // name on the server, relative to UrlServidor
    QString Destino;  // target folder; "%APP%" stands for the program's folder
    TQVTipoDownload Tipo = TQVTipoDownload::tdBaixarInexistente;
    bool Enabled = false;
};

// Downloads its enabled items in order, one at a time, each on a worker
// thread. Every file must be listed in the download folder's signed
// manifest ("arquivos.manifest"); it arrives under a temporary name, is
// checked against its length and SHA-256, and only then replaces the
// target, so a failed item leaves the old file as it was. The list goes on
// with the next item after a failure.
class TQVDownloadList : public QObject {
    Q_OBJECT
public:
    static inline const QString kManifest = QStringLiteral("arquivos.manifest");

    enum class ItemOutcome { Downloaded, Present, Failed, Skipped };
    struct ItemReport {
        int index = -1;
        QString file;  // file-name part of "Arquivo"
        ItemOutcome outcome = ItemOutcome::Skipped;
        QString error;
    };

    TQVDownloadList(std::shared_ptr<UpdateTransport> transport, QByteArray publicKey, QString appFolder,
                    QObject* parent = nullptr);
    ~TQVDownloadList() override;

    QUrl UrlServidor;
    QList<TQVDownloadItem> Items;

    // The target file of an item: its folder ("%APP%" replaced, "/" added
    // when missing) and the plain file name. Empty when the item is skipped.
    QString targetFolder(const TQVDownloadItem& item) const;
    static QString fileNameOf(const TQVDownloadItem& item);

    bool running() const { return running_; }
    void start();
    // Stops the download in progress; the rest of the list is not processed.
    void cancel();
    const QList<ItemReport>& reports() const { return reports_; }

signals:
    void progress(int index, const QString& file, qint64 total, qint64 received);
    void itemFinished(const maintenance::TQVDownloadList::ItemReport& report);
    // After the last item (or a cancel): the reports of every enabled item.
    void finished(bool cancelled);

private:
    void processItem(int index);
    ItemReport work(int index);

    std::shared_ptr<UpdateTransport> transport_;
    QByteArray publicKey_;
    QString appFolder_;
    WorkerThread worker_;
    std::atomic_bool cancel_{false};
    bool running_ = false;
    // The manifest of this run, read on the worker thread before the first download.
    std::optional<SignedManifest> manifest_;
    QString manifestError_;
    bool manifestRead_ = false;
    ItemReport current_;
    QList<ItemReport> reports_;
};

}  // namespace maintenance
