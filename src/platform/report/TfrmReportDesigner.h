#pragma once

#include "platform/report/RenderedReport.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

namespace report {

class ReportEngine;
class ReportPageView;

// The template designer: the template's source (the XML format of
// REPORT_FORMAT.md) beside its outline of bands and objects and the page
// rendered with the engine's data and variables. "Atualizar" renders the
// edited source, "Salvar" hands the template to the save handler, which
// answers whether it saved. A template that does not parse is not saved.
class TfrmReportDesigner : public QDialog {
    Q_OBJECT
public:
    TfrmReportDesigner(ReportEngine& engine, QWidget* parent = nullptr);
    ~TfrmReportDesigner() override;

    void onSave(std::function<bool(const QByteArray&)> handler) { saveHandler_ = std::move(handler); }
    void onObjectDoubleClicked(std::function<void(const QString&)> handler) { doubleClick_ = std::move(handler); }
    void setErrorHandler(std::function<void(const QString&)> handler) { errorHandler_ = std::move(handler); }

    QString source() const;
    void setSource(const QString& xml);
    // Renders the current source; false (and the problem reported) when it
    // does not parse or cannot be prepared.
    bool refresh();
    // Saves through the handler; true when it saved.
    bool save();
    bool isModified() const { return modified_; }
    void setModified(bool on);
    const RenderedReport& rendered() const { return rendered_; }

private:
    void report(const QString& message);
    void fillOutline();

    ReportEngine& engine_;
    RenderedReport rendered_;
    QPlainTextEdit* editor_;
    QTreeWidget* outline_;
    ReportPageView* view_;
    QLabel* pageLabel_;
    bool modified_ = false;
    bool loading_ = false;
    std::function<bool(const QByteArray&)> saveHandler_;
    std::function<void(const QString&)> doubleClick_;
    std::function<void(const QString&)> errorHandler_;
};

}  // namespace report
