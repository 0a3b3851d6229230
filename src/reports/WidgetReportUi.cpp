#include "reports/WidgetReportUi.h"

#include "core/Dialogs.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TfrmDialogPage.h"
#include "platform/report/TfrmReportDesigner.h"
#include "platform/report/TfrmReportPreview.h"
#include "reports/SortDialogBinder.h"
#include "reports/TfrmDescricaoRelatorio.h"
#include "reports/TfrmRelatorios.h"
#include "reports/TfrmSalvarFastReport.h"

namespace reports {

int WidgetReportUi::chooseTemplate(const std::function<core::RecordSet()>& templates, bool canEdit,
                                   const std::function<void(int)>& edit)
{
    TfrmRelatorios window(templates, canEdit, edit, owner_);
    if (window.exec() != QDialog::Accepted)
        return 0;
    return window.chosenCode();
}

void WidgetReportUi::showPreview(const report::RenderedReport& rendered)
{
    report::TfrmReportPreview preview(rendered, owner_);
    preview.setErrorHandler([&preview](const QString& m) { core::Dialogs::ShowError(m, &preview); });
    preview.exec();
}

void WidgetReportUi::showDesigner(report::ReportEngine& engine, const std::function<bool(const QByteArray&)>& save,
                                  const std::function<bool()>& editSort)
{
    report::TfrmReportDesigner designer(engine, owner_);
    designer.setErrorHandler([&designer](const QString& m) { core::Dialogs::ShowError(m, &designer); });
    designer.onSave(save);
    designer.onObjectDoubleClicked([&designer, editSort](const QString&) {
        if (editSort && editSort()) {
            designer.refresh();
            designer.setModified(true);
        }
    });
    designer.exec();
}

ReportUi::SaveChoice WidgetReportUi::askSaveChoice()
{
    TfrmSalvarFastReport window(owner_);
    window.exec();
    return window.choice();
}

bool WidgetReportUi::askDescription(QString& description, const std::function<QString(const QString&)>& check)
{
    TfrmDescricaoRelatorio window(description, check, owner_);
    if (window.exec() != QDialog::Accepted)
        return false;
    description = window.description();
    return true;
}

bool WidgetReportUi::editSort(const report::DialogPage& page, SortDialogState& state,
                              const std::function<void(SortDialogState&)>& reload)
{
    report::TfrmDialogPage dialog(page, owner_);
    SortDialogBinder binder(dialog, state, reload);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    binder.collect();
    return true;
}

std::unique_ptr<ReportUi> makeWidgetReportUi(QWidget* owner) { return std::make_unique<WidgetReportUi>(owner); }

void WidgetReportUi::setScreenUpdates(bool enabled)
{
    if (owner_)
        owner_->setUpdatesEnabled(enabled);
}

}  // namespace reports
