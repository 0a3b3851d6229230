/*
 * A progress window that implements DownloadProgress for TdmRelatoriosDownload. started shows it
 * with a busy cursor and sets the bar's range. advanced moves the bar. finished restores the
 * cursor and hides the window. While running_ is set, both Esc (reject) and the window's close
 * request are ignored.
 */
#include "reports/TfrmRelatoriosDownload.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace reports {

TfrmRelatoriosDownload::TfrmRelatoriosDownload(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmRelatoriosDownload"));
    setWindowTitle(TdmRelatoriosDownload::kTitle);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    notice_ = new QLabel(TdmRelatoriosDownload::kFound, this);
    notice_->setObjectName(QStringLiteral("lblMensagem"));
    notice_->setWordWrap(true);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("pbProgresso"));
    // The range is 0 to 1 until started gives the real count.
    bar_->setRange(0, 1);
    bar_->setValue(0);
    layout->addWidget(notice_);
    layout->addWidget(bar_);
    setMinimumWidth(420);
}

void TfrmRelatoriosDownload::started(int total)
{
    // running_ makes sure only one override cursor is pushed per run, matching the single restore
    // in finished.
    if (!running_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    running_ = true;
    // A total of 0 still gives the range 0 to 1. A 0 to 0 range would turn the bar into a busy
    // indicator.
    bar_->setRange(0, qMax(1, total));
    bar_->setValue(0);
    show();
    raise();
    // This repaints the window without handling clicks or keys, so the user cannot interact during
    // the download.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmRelatoriosDownload::advanced(int done)
{
    // The value is clamped so a done count above the announced total leaves the bar full.
    bar_->setValue(qMin(done, bar_->maximum()));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmRelatoriosDownload::finished()
{
    if (running_)
        QApplication::restoreOverrideCursor();
    running_ = false;
    hide();
}

void TfrmRelatoriosDownload::reject()
{
    if (!running_)
        QDialog::reject();
}

void TfrmRelatoriosDownload::closeEvent(QCloseEvent* event)
{
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// The window and the data module live on the stack until download returns and are destroyed with
// this call.
bool TfrmRelatoriosDownload::Execute(core::TdmPrinc& dm, const ReportServiceSettings& settings, QWidget* parent)
{
    TdmRelatoriosDownload data(dm, settings);
    TfrmRelatoriosDownload window(parent);
    data.setProgress(&window);
    return data.download(true);
}

}  // namespace reports
