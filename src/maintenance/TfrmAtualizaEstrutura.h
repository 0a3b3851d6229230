#pragma once

#include "maintenance/StructureUpdate.h"
#include "maintenance/WorkerThread.h"
#include "platform/firebird/Connection.h"

#include <QDialog>

#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;

namespace maintenance {

// "Atualiza Estrutura do Banco de Dados": asks the update service for the
// published version of TalvikSQL, downloads and checks a newer one while
// this small window ("Atualizando, aguarde") shows the progress, puts it in
// place and starts the updater with the main database's details. Any
// failure of the download keeps the old updater, which is started.
//
// Created for one run; run() returns at once, the window deletes itself
// after finished().
class TfrmAtualizaEstrutura : public QDialog {
    Q_OBJECT
public:
    enum class Outcome {
        VersionFailed,   // service unreachable or bad version: nothing started
        Current,         // no newer version: the updater was started
        Updated,         // the new updater was put in place and started
        UpdateFailed,    // download, check or replacement failed: the old updater was started
        NoUpdater,       // no updater in the folder
        StartFailed,     // the updater could not be started
    };
    Q_ENUM(Outcome)

    // How the updater is started; tests record instead of starting.
    using Starter = std::function<bool(const StructureUpdate::Launch&, QString* error)>;

    TfrmAtualizaEstrutura(StructureUpdate update, fb::ConnectionSettings database, QString currentUser,
                          QWidget* parent = nullptr);
    ~TfrmAtualizaEstrutura() override;

    void setStarter(Starter starter) { starter_ = std::move(starter); }
    void run();

    // The procedure as the menu and the application update run it: the
    // maker's service through verified HTTPS, the updater in the program's folder.
    static TfrmAtualizaEstrutura* Start(const UpdateSettings& settings, const fb::ConnectionSettings& database,
                                        const QString& currentUser, QWidget* parent);

    QLabel* statusLabel() const { return status_; }
    QProgressBar* progressBar() const { return bar_; }

signals:
    void finished(maintenance::TfrmAtualizaEstrutura::Outcome outcome);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void versionKnown();
    void downloadDone();
    void startUpdater(Outcome outcome);
    void finish(Outcome outcome);

    StructureUpdate update_;
    fb::ConnectionSettings database_;
    QString currentUser_;
    Starter starter_;
    WorkerThread worker_;
    std::atomic_bool cancel_{false};
    std::optional<VersionNumber> published_;
    QString error_;
    bool done_ = false;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

}  // namespace maintenance
