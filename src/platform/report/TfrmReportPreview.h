#pragma once

#include "platform/report/RenderedReport.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace report {

class ReportPageView;

// The preview of a prepared report: page navigation, zoom, "Imprimir" (the
// system's default printer through the print dialog), export to PDF, to a
// spreadsheet (CSV) and to text, and a double-click hook on objects.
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
    void printReport();

    void setErrorHandler(std::function<void(const QString&)> handler) { errorHandler_ = std::move(handler); }
    // Called with the object's name on a double click in the page.
    void onObjectDoubleClicked(std::function<void(const QString&)> handler) { doubleClick_ = std::move(handler); }

private:
    void updateControls();
    void report(const QString& message);
    QString askFile(const QString& caption, const QString& filter, const QString& suffix);

    RenderedReport report_;
    ReportPageView* view_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QPushButton* first_;
    QPushButton* prior_;
    QPushButton* next_;
    QPushButton* last_;
    std::function<void(const QString&)> errorHandler_;
    std::function<void(const QString&)> doubleClick_;
};

}  // namespace report
