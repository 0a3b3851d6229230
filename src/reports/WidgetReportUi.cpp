/*
 * Each ReportUi request is turned into a modal Qt window, built on the stack with owner_ as parent
 * and run with exec. The window's result is then turned into the return value or the
 * out-parameter. The designer and preview are given callbacks that show errors over themselves.
 * The designer is also given a close question and a double-click hook that runs the sort dialog
 * through editSort.
 */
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

#include <QInputDialog>
#include <QLineEdit>

namespace reports {

int WidgetReportUi::chooseTemplate(const std::function<core::RecordSet()>& templates, bool canEdit,
                                   const std::function<void(int)>& edit)
{
    TfrmRelatorios window(templates, canEdit, edit, owner_);
    // Cancelling or closing the picker gives 0, the same value as no choice.
    if (window.exec() != QDialog::Accepted)
        return 0;
    return window.chosenCode();
}

void WidgetReportUi::showPreview(const report::RenderedReport& rendered)
{
    report::TfrmReportPreview preview(rendered, owner_);
    // Errors are shown with the preview as parent, so they appear over it and not over the owner.
    preview.setErrorHandler([&preview](const QString& m) { core::Dialogs::ShowError(m, &preview); });
    preview.exec();
}

void WidgetReportUi::showPreview(const report::RenderedReport& rendered, const report::PageSetup& page,
                                 const PreviewHooks& hooks)
{
    report::TfrmReportPreview preview(rendered, owner_);
    preview.setErrorHandler([&preview](const QString& m) { core::Dialogs::ShowError(m, &preview); });
    // Page setup and e-mail are offered only when the matching hook is set.
    if (hooks.rerender)
        preview.setPageSetupHandler(page, hooks.rerender);
    if (hooks.email)
        preview.setEmailSender(hooks.email);
    preview.exec();
}

bool WidgetReportUi::askEmailRecipient(QString& address)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(owner_, QStringLiteral("Enviar por E-mail"),
                                                QStringLiteral("Endereço de e-mail:"), QLineEdit::Normal, address, &ok);
    if (!ok)
        return false;
    // address is overwritten with the trimmed text even when it ends up empty, and an empty result
    // still returns false.
    address = typed.trimmed();
    return !address.isEmpty();
}

void WidgetReportUi::showDesigner(report::ReportEngine& engine, const std::function<bool(const QByteArray&)>& save,
                                  const std::function<bool()>& editSort)
{
    report::TfrmReportDesigner designer(engine, owner_);
    designer.setErrorHandler([&designer](const QString& m) { core::Dialogs::ShowError(m, &designer); });
    designer.setInfoHandler([&designer](const QString& m) { core::Dialogs::Information(m, &designer); });
    // Closing a modified template: save, discard (asked again, "Não" by
    // default) or go back to it.
    designer.setCloseQuestion([&designer] {
        if (core::Dialogs::Question(QStringLiteral("O relatório foi alterado. Deseja salvar as alterações?"), &designer))
            return report::TfrmReportDesigner::CloseAnswer::Save;
        if (core::Dialogs::Confirm(QStringLiteral("Descartar as alterações do relatório?"), &designer, true))
            return report::TfrmReportDesigner::CloseAnswer::Discard;
        return report::TfrmReportDesigner::CloseAnswer::Back;
    });
    designer.onSave(save);
    // When the sort dialog is accepted, the designer is refreshed and marked modified, so closing
    // it later asks whether to save.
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
    // The exec result is not used; the window can close only through "OK", and the choice is read
    // from its radio buttons.
    window.exec();
    return window.choice();
}

bool WidgetReportUi::askDescription(QString& description, const std::function<QString(const QString&)>& check)
{
    TfrmDescricaoRelatorio window(description, check, owner_);
    if (window.exec() != QDialog::Accepted)
        return false;
    // description is changed only when the dialog is accepted, and it receives the trimmed text.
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
    // collect is called only after the dialog is accepted, and the return value tells the caller
    // whether the sort was applied.
    binder.collect();
    return true;
}

std::unique_ptr<ReportUi> makeWidgetReportUi(QWidget* owner) { return std::make_unique<WidgetReportUi>(owner); }

void WidgetReportUi::setScreenUpdates(bool enabled)
{
    // owner_ is a QPointer and becomes null once the owner is destroyed, so the call is skipped
    // then.
    if (owner_)
        owner_->setUpdatesEnabled(enabled);
}

}  // namespace reports
