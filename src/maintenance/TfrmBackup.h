#pragma once

#include "core/AppConfig.h"
#include "core/TfrmBase.h"
#include "maintenance/BackupJob.h"

#include <QDateTime>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace maintenance {

// "Cópia de Segurança (Backup)": copies the main database to
// FOLHA_ddmmyy_hhnn.fbk in a folder chosen with the picker, showing the
// backup tool's log as it runs. The folder is kept in the INI ("BACKUP"/"dir").
class TfrmBackup : public core::TfrmBase {
    Q_OBJECT
public:
    using FolderChooser = std::function<QString(QWidget*, const QString& current)>;
    using Clock = std::function<QDateTime()>;

    TfrmBackup(const core::AppConfig& config, const QString& iniPath, QWidget* parent = nullptr);

    void setFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }
    void setClock(Clock clock) { clock_ = std::move(clock); }
    BackupJob& job() { return job_; }

    void chooseFolder();
    void startBackup();
    void cancelBackup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setRunning(bool running);
    void appendLog(const QString& text);

    core::AppConfig config_;
    QString iniPath_;
    FolderChooser chooser_;
    Clock clock_;
    BackupJob job_;
    QPlainTextEdit* log_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QToolButton* pick_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
    bool folderRead_ = false;
};

}  // namespace maintenance
