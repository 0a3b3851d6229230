/*
 * Implements ReportUi with real Qt windows. The owner widget is stored once and used as the parent
 * of every dialog each method opens, and as the target of setScreenUpdates.
 */
#pragma once

#include "reports/ReportUi.h"

#include <QPointer>
#include <QWidget>

namespace reports {

// The report component's real windows: the selection window, the preview,
// the designer, the save windows and the template's sort dialog page.
class WidgetReportUi : public ReportUi {
public:
    explicit WidgetReportUi(QWidget* owner = nullptr) : owner_(owner) {}

    int chooseTemplate(const std::function<core::RecordSet()>& templates, bool canEdit,
                       const std::function<void(int)>& edit) override;
    void showPreview(const report::RenderedReport& rendered) override;
    void showPreview(const report::RenderedReport& rendered, const report::PageSetup& page,
                     const PreviewHooks& hooks) override;
    bool askEmailRecipient(QString& address) override;
    void showDesigner(report::ReportEngine& engine, const std::function<bool(const QByteArray&)>& save,
                      const std::function<bool()>& editSort) override;
    SaveChoice askSaveChoice() override;
    bool askDescription(QString& description, const std::function<QString(const QString&)>& check) override;
    bool editSort(const report::DialogPage& page, SortDialogState& state,
                  const std::function<void(SortDialogState&)>& reload) override;
    void setScreenUpdates(bool enabled) override;

private:
    // A QPointer clears itself when the widget is destroyed, so the dialogs then get no parent and
    // setScreenUpdates does nothing.
    QPointer<QWidget> owner_;
};

}  // namespace reports
