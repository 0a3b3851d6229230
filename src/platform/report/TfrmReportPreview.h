#pragma once

#include "platform/report/RenderedReport.h"
#include "platform/report/ReportTemplate.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeWidget;

namespace report {

class ReportPageView;

// The preview of a prepared report: page navigation, zoom, "Imprimir" (the
// system's default printer through the print dialog), exports (PDF, text
// that keeps the columns, CSV of the data rows, .xlsx, .ods, HTML, e-mail),
// search, the outline of groups, page setup (the report is prepared again),
// saving and opening prepared reports, and a double-click hook on objects.
class TfrmReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportPreview(const RenderedReport& report, QWidget* parent = nullptr);
    ~TfrmReportPreview() override;

    void setReport(const RenderedReport& report);
    const RenderedReport& report() const { return report_; }
    int currentPage() const;  // from 0
    void showPage(int index);
    void setZoom(double factor);
    double zoom() const;

    void exportPdf(const QString& path);
    void exportCsv(const QString& path);
    void exportText(const QString& path);
    void exportXlsx(const QString& path);
    void exportOds(const QString& path);
    void exportHtml(const QString& path);
    void savePrepared(const QString& path);
    // Opens a prepared report in place of the current one (page setup is
    // then off: there is no template to prepare again).
    bool openPrepared(const QString& path);
    void printReport();
    // Hands the report to the e-mail sender; false when there is none.
    bool sendByEmail();

    // Finds the next text holding `text` (any letter case) after the last
    // one found, going on from the first page at the end; shows its page
    // and marks it. False when no text holds it.
    bool find(const QString& text);
    // Jumps to the outline entry `index`.
    void goToOutline(int index);

    // Page setup: `rerender` prepares the report again on another page.
    void setPageSetupHandler(const PageSetup& current, std::function<RenderedReport(const PageSetup&)> rerender);
    bool applyPageSetup(const PageSetup& page);
    const PageSetup& pageSetup() const { return page_; }
    void setEmailSender(std::function<void(const RenderedReport&)> sender);

    void setErrorHandler(std::function<void(const QString&)> handler) { errorHandler_ = std::move(handler); }
    // Called with the object's name on a double click in the page.
    void onObjectDoubleClicked(std::function<void(const QString&)> handler) { doubleClick_ = std::move(handler); }

private:
    void updateControls();
    void fillOutline();
    void report(const QString& message);
    QString askFile(const QString& caption, const QString& filter, const QString& suffix);
    void runExport(const std::function<void()>& work);
    void askPageSetup();

    RenderedReport report_;
    ReportPageView* view_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QPushButton* first_;
    QPushButton* prior_;
    QPushButton* next_;
    QPushButton* last_;
    QPushButton* pageSetupButton_;
    QPushButton* emailButton_;
    QLineEdit* searchText_;
    QTreeWidget* outline_;
    int foundPage_ = -1;
    int foundItem_ = -1;
    PageSetup page_;
    std::function<RenderedReport(const PageSetup&)> rerender_;
    std::function<void(const RenderedReport&)> email_;
    std::function<void(const QString&)> errorHandler_;
    std::function<void(const QString&)> doubleClick_;
};

}  // namespace report
