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
    // What the operator answers when closing a modified template.
    enum class CloseAnswer { Save, Discard, Back };

    TfrmReportDesigner(ReportEngine& engine, QWidget* parent = nullptr);
    ~TfrmReportDesigner() override;

    void onSave(std::function<bool(const QByteArray&)> handler) { saveHandler_ = std::move(handler); }
    void onObjectDoubleClicked(std::function<void(const QString&)> handler) { doubleClick_ = std::move(handler); }
    void setErrorHandler(std::function<void(const QString&)> handler) { errorHandler_ = std::move(handler); }
    // Asked on "Fechar", Esc or the window's close box while the template
    // has unsaved changes (default: a message box "Salvar / Descartar /
    // Voltar").
    void setCloseQuestion(std::function<CloseAnswer()> question) { closeQuestion_ = std::move(question); }
    // Shows the result of "Verificar" (default: a message box).
    void setInfoHandler(std::function<void(const QString&)> handler) { infoHandler_ = std::move(handler); }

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
    // "Verificar": renders the source and lists the texts that do not fit
    // their boxes ("página N: objeto ...").
    QStringList check();
    // Closes, asking first when there are unsaved changes; false when the
    // operator went back to the template.
    bool requestClose();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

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
    std::function<void(const QString&)> infoHandler_;
    std::function<CloseAnswer()> closeQuestion_;
    bool closing_ = false;
};

}  // namespace report
