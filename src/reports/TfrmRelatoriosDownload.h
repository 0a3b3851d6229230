#pragma once

#include "reports/TdmRelatoriosDownload.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace core {
class TdmPrinc;
}

namespace reports {

// The small window that stays on top while report templates are
// downloaded: the notice and a bar from 0 to the announced count. It cannot
// be closed while the download runs.
class TfrmRelatoriosDownload : public QDialog, public DownloadProgress {
    Q_OBJECT
public:
    explicit TfrmRelatoriosDownload(QWidget* parent = nullptr);

    void started(int total) override;
    void advanced(int done) override;
    void finished() override;

    QProgressBar* bar() const { return bar_; }
    QLabel* notice() const { return notice_; }

    // The menu command "Atualizar Relatórios": one download, interactive,
    // with this window; the data module is released afterwards.
    static bool Execute(core::TdmPrinc& dm, const ReportServiceSettings& settings, QWidget* parent = nullptr);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* notice_ = nullptr;
    QProgressBar* bar_ = nullptr;
    bool running_ = false;
};

}  // namespace reports
