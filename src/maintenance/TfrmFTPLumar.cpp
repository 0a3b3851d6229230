/*
 * Downloads a fixed list of the system's files through TQVDownloadList, showing progress and a
 * per-file outcome. startDownload disables download and enables cancel, and onFinished restores
 * them, so the buttons follow the list's state. The list emits progress, one report per item and a
 * final finished signal; the window logs each. When a run ends without cancellation, the window
 * calls the injected structure update runner. Closing cancels the list before the base close runs.
 */
#include "maintenance/TfrmFTPLumar.h"

#include "core/Dialogs.h"
#include "maintenance/UpdateSettings.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

QList<TQVDownloadItem> TfrmFTPLumar::standardItems()
{
    const QString app = QStringLiteral("%APP%");
    // The first two entries use tdSempreBaixar and the last two tdBaixarInexistente; all four
    // share the %APP% destination and a true last field.
    return {
        {QStringLiteral("talvik_folha.rar"), app, TQVTipoDownload::tdSempreBaixar, true},
        {QStringLiteral("loadlumar.rar"), app, TQVTipoDownload::tdSempreBaixar, true},
        {QStringLiteral("libmysql41.dll"), app, TQVTipoDownload::tdBaixarInexistente, true},
        {QStringLiteral("unrar.dll"), app, TQVTipoDownload::tdBaixarInexistente, true},
    };
}

TfrmFTPLumar::TfrmFTPLumar(std::shared_ptr<UpdateTransport> transport, const QUrl& downloadUrl,
                           const QByteArray& publicKey, const QString& appFolder,
                           StructureUpdateRunner structureUpdate, QWidget* parent)
    : core::TfrmBase(parent), structureUpdate_(std::move(structureUpdate))
{
    setObjectName(QStringLiteral("frmFTPLumar"));
    setWindowTitle(QStringLiteral("Atualização do Aplicativo"));
    // The list is a child of the window, so it is deleted with it. Its URL and items are set here,
    // before any start.
    list_ = new TQVDownloadList(std::move(transport), publicKey, appFolder, this);
    list_->UrlServidor = downloadUrl;
    list_->Items = standardItems();

    auto* layout = new QVBoxLayout(this);
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    // 0..100 is only the starting scale; the first progress report replaces the maximum with the
    // file size in kilobytes.
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    // The label stays hidden until the first progress report or the end of a run.
    status_->hide();
    download_ = new QPushButton(QStringLiteral("&Baixar a nova versão do sistema"), this);
    download_->setObjectName(QStringLiteral("btnBaixar"));
    auto* logLabel = new QLabel(QStringLiteral("&Situação:"), this);
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("memStatus"));
    log_->setReadOnly(true);
    log_->setMinimumSize(480, 180);
    logLabel->setBuddy(log_);
    cancel_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancel_->setObjectName(QStringLiteral("btnCancelar"));
    // Cancel is enabled only while a run is in progress.
    cancel_->setEnabled(false);
    close_ = new QPushButton(QStringLiteral("&Fechar"), this);
    close_->setObjectName(QStringLiteral("btnFechar"));

    layout->addWidget(gauge_);
    layout->addWidget(status_);
    layout->addWidget(download_);
    layout->addWidget(logLabel);
    layout->addWidget(log_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    connect(download_, &QPushButton::clicked, this, &TfrmFTPLumar::startDownload);
    connect(cancel_, &QPushButton::clicked, this, &TfrmFTPLumar::cancelDownload);
    connect(close_, &QPushButton::clicked, this, &TfrmFTPLumar::closeWindow);
    // The first argument of progress is dropped; only the file name and byte counts are shown.
    connect(list_, &TQVDownloadList::progress, this,
            [this](int, const QString& file, qint64 total, qint64 received) { onProgress(file, total, received); });
    connect(list_, &TQVDownloadList::itemFinished, this, &TfrmFTPLumar::onItemFinished);
    connect(list_, &TQVDownloadList::finished, this, &TfrmFTPLumar::onFinished);
}

void TfrmFTPLumar::log(const QString& text) { log_->appendPlainText(text); }

void TfrmFTPLumar::startDownload()
{
    // A click while a run is in progress is ignored.
    if (list_->running())
        return;
    // An empty URL stops before any button changes, so the window stays ready for another try.
    if (list_->UrlServidor.isEmpty()) {
        core::Dialogs::Error(UpdateSettings::missingDownloadMessage(), this);
        return;
    }
    download_->setEnabled(false);
    cancel_->setEnabled(true);
    gauge_->setValue(0);
    log(QStringLiteral("Iniciando o download da nova versão do sistema."));
    list_->start();
}

void TfrmFTPLumar::cancelDownload()
{
    if (!list_->running())
        return;
    // Cancel is disabled at once so repeated clicks do not cancel again; onFinished re-enables
    // download but leaves cancel off.
    cancel_->setEnabled(false);
    log(QStringLiteral("Cancelando o download..."));
    list_->cancel();
}

void TfrmFTPLumar::onProgress(const QString& file, qint64 total, qint64 received)
{
    status_->setText(QStringLiteral("Baixando arquivo ") + file);
    status_->show();
    // Kilobytes, so that big files fit the gauge's int range.
    gauge_->setMaximum(int(std::max<qint64>(total, 0) / 1024));
    gauge_->setValue(int(std::max<qint64>(received, 0) / 1024));
}

void TfrmFTPLumar::onItemFinished(const TQVDownloadList::ItemReport& report)
{
    switch (report.outcome) {
    case TQVDownloadList::ItemOutcome::Downloaded:
        log(QStringLiteral("%1: baixado.").arg(report.file));
        break;
    case TQVDownloadList::ItemOutcome::Present:
        log(QStringLiteral("%1: já existe, não foi baixado.").arg(report.file));
        break;
    case TQVDownloadList::ItemOutcome::Failed:
        log(QStringLiteral("%1: falha - %2").arg(report.file, report.error));
        break;
    // Skipped items are not logged.
    case TQVDownloadList::ItemOutcome::Skipped:
        break;
    }
}

void TfrmFTPLumar::onFinished(bool cancelled)
{
    cancel_->setEnabled(false);
    download_->setEnabled(true);
    // The label is shown here too, since a run with no progress report would otherwise leave it
    // hidden.
    status_->show();
    // A cancelled run reports only the cancellation and never runs the structure update.
    if (cancelled) {
        status_->setText(QStringLiteral("Download cancelado."));
        log(status_->text());
        return;
    }
    QStringList failed;
    // Failures are collected from the list's full reports, so the summary names every failed file
    // at once.
    for (const auto& report : list_->reports())
        if (report.outcome == TQVDownloadList::ItemOutcome::Failed)
            failed << report.file;
    status_->setText(failed.isEmpty()
                         ? QStringLiteral("Concluído.")
                         : QStringLiteral("Concluído com falhas: não foi possível baixar %1.").arg(failed.join(", ")));
    log(status_->text());
    // The structure update runs after every run that was not cancelled, including one where files
    // failed; without a runner nothing more happens.
    if (structureUpdate_)
        structureUpdate_();
}

void TfrmFTPLumar::closeEvent(QCloseEvent* event)
{
    // Closing stops the download in progress; the half-downloaded file is
    // discarded and the old one stays.
    list_->cancel();
    core::TfrmBase::closeEvent(event);
}

}  // namespace maintenance
