/*
 * Runs the structure updater's self-update as a chain of steps. It fetches the published version
 * on the worker, compares it with the local one, downloads and installs a newer one with progress
 * shown, then launches the updater. Each step's completion callback calls the next, and every path
 * ends in finish, which reports an Outcome, allows closing and schedules deletion. The window is
 * shown only while a download is needed; a current or unreachable version never displays it.
 * cancel_ is shared with the download so that destruction can ask it to stop.
 */
#include "maintenance/TfrmAtualizaEstrutura.h"

#include "core/Dialogs.h"
#include "maintenance/NetUpdateTransport.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace maintenance {

TfrmAtualizaEstrutura::TfrmAtualizaEstrutura(StructureUpdate update, fb::ConnectionSettings database,
                                             QString currentUser, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      update_(std::move(update)), database_(std::move(database)), currentUser_(std::move(currentUser)),
      starter_(&StructureUpdate::start)
{
    setObjectName(QStringLiteral("frmAtualizando"));
    setWindowTitle(QStringLiteral("Atualizando, aguarde"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("Foi encontrada uma atualização. O sistema será atualizado automaticamente, aguarde."), this);
    text->setWordWrap(true);
    status_ = new QLabel(QStringLiteral("Baixando as atualizações"), this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("pbProgresso"));
    // A 0..0 range shows a busy bar until the first progress report sets real bounds.
    bar_->setRange(0, 0);
    layout->addWidget(text);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    setMinimumWidth(420);
}

TfrmAtualizaEstrutura::~TfrmAtualizaEstrutura()
{
    // The flag is raised before waiting, so a download that checks it can stop instead of running
    // to the end of the file.
    cancel_ = true;
    worker_.wait();
}

void TfrmAtualizaEstrutura::reject()
{
    // No way out while the download runs; the window closes itself.
}

void TfrmAtualizaEstrutura::closeEvent(QCloseEvent* event)
{
    if (!done_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

TfrmAtualizaEstrutura* TfrmAtualizaEstrutura::Start(const UpdateSettings& settings,
                                                    const fb::ConnectionSettings& database,
                                                    const QString& currentUser, QWidget* parent)
{
    // One run at a time: a second request while one runs is dropped.
    static QPointer<TfrmAtualizaEstrutura> running;
    // The QPointer clears itself when the window is deleted after finish, so a new request is
    // accepted once the previous run has ended.
    if (running)
        return running;
    auto* window = new TfrmAtualizaEstrutura(StructureUpdate(settings, NetUpdateTransport::create(settings)), database,
                                             currentUser, parent);
    running = window;
    window->run();
    return window;
}

void TfrmAtualizaEstrutura::run()
{
    // The fetch fills published_ and error_, which versionKnown reads once the work is done.
    worker_.run(this, [this] { published_ = update_.fetchPublishedVersion(&error_); }, [this] { versionKnown(); });
}

void TfrmAtualizaEstrutura::versionKnown()
{
    // A failed fetch starts nothing, not even the installed updater.
    if (!published_) {
        core::Dialogs::Error(error_, parentWidget());
        finish(Outcome::VersionFailed);
        return;
    }
    // An equal or older published version goes straight to launching the existing updater, without
    // showing the window.
    if (!IsNewerVersion(*published_, update_.localVersion())) {
        startUpdater(Outcome::Current);
        return;
    }
    show();
    const auto progress = [this](qint64 received, qint64 total) {
        PostTo(this, [this, received, total] {
            // The bar counts in kilobytes so that big files fit in an int.
            bar_->setRange(0, int(std::max<qint64>(total, 0) / 1024));
            bar_->setValue(int(std::max<qint64>(received, 0) / 1024));
        });
    };
    // The version is captured by value, so the download lambda does not read published_ while it
    // runs.
    const VersionNumber published = *published_;
    worker_.run(this, [this, published, progress] { error_ = update_.downloadUpdater(published, progress, &cancel_); },
                [this] { downloadDone(); });
}

void TfrmAtualizaEstrutura::downloadDone()
{
    status_->setText(QStringLiteral("Atualizando  o ") + StructureUpdate::kProgram);
    // The outcome becomes Updated only when both the download and installDownloaded succeed.
    // Either failure is reported, and the existing updater is still launched.
    Outcome outcome = Outcome::UpdateFailed;
    if (!error_.isEmpty()) {
        core::Dialogs::Error(QStringLiteral("Não foi possível atualizar o %1; a versão atual será usada.\n\n%2")
                                 .arg(StructureUpdate::kProgram, error_),
                             this);
    } else {
        const QString problem = update_.installDownloaded();
        if (problem.isEmpty())
            outcome = Outcome::Updated;
        else
            core::Dialogs::Error(StructureUpdate::failedReplaceMessage() + QStringLiteral("\n\n") + problem, this);
    }
    hide();
    startUpdater(outcome);
}

void TfrmAtualizaEstrutura::startUpdater(Outcome outcome)
{
    // This check applies to every outcome, so a missing updater ends the run as NoUpdater whatever
    // the download did.
    if (!QFileInfo(update_.updaterPath()).isFile()) {
        core::Dialogs::Information(StructureUpdate::missingUpdaterMessage(), parentWidget());
        finish(Outcome::NoUpdater);
        return;
    }
    QString error;
    if (!starter_(update_.launchCommand(database_, currentUser_), &error)) {
        core::Dialogs::Error(error, parentWidget());
        finish(Outcome::StartFailed);
        return;
    }
    // On a successful launch the outcome passed in is kept: Current, Updated or UpdateFailed.
    finish(outcome);
}

void TfrmAtualizaEstrutura::finish(Outcome outcome)
{
    // done_ lets closeEvent accept closing. deleteLater defers deletion to the event loop, so
    // receivers of finished still see a live object.
    done_ = true;
    hide();
    emit finished(outcome);
    deleteLater();
}

}  // namespace maintenance
