#pragma once

#include "core/TfrmBase.h"
#include "maintenance/TQVDownloadList.h"

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace maintenance {

// "Atualização do Aplicativo": downloads the new version of the system's
// files from the download server into the program's folder, one file at a
// time, then runs the database structure update.
class TfrmFTPLumar : public core::TfrmBase {
    Q_OBJECT
public:
    using StructureUpdateRunner = std::function<void()>;

    TfrmFTPLumar(std::shared_ptr<UpdateTransport> transport, const QUrl& downloadUrl, const QByteArray& publicKey,
                 const QString& appFolder, StructureUpdateRunner structureUpdate, QWidget* parent = nullptr);

    TQVDownloadList& downloadList() { return *list_; }
    // The system's files, in the order they are downloaded.
    static QList<TQVDownloadItem> standardItems();

    void startDownload();
    void cancelDownload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onProgress(const QString& file, qint64 total, qint64 received);
    void onItemFinished(const TQVDownloadList::ItemReport& report);
    void onFinished(bool cancelled);
    void log(const QString& text);

    TQVDownloadList* list_ = nullptr;
    StructureUpdateRunner structureUpdate_;
    QProgressBar* gauge_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* download_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace maintenance
