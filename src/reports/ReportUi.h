#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include <memory>

class QWidget;

namespace core {
class RecordSet;
}
namespace report {
class ReportEngine;
struct DialogPage;
struct PageSetup;
struct RenderedReport;
}  // namespace report

namespace reports {

// What the sort dialog page shows: the data sets that can be sorted (the
// combo "cbListaDB"), the chosen one, the fields available ("listDisp")
// and chosen ("listSelec", in order), and "cbOrdenarDecrescente".
struct SortDialogState {
    QStringList dataSets;
    int current = 0;
    QStringList available;
    QStringList chosen;
    bool descending = false;
};

// What the preview can ask of the component: prepare the report again on
// another page (page setup) and send it by e-mail.
struct PreviewHooks {
    std::function<report::RenderedReport(const report::PageSetup&)> rerender;
    std::function<void(const report::RenderedReport&)> email;
};

// The windows the report component opens. The real windows are in
// WidgetReportUi; the component only talks to this interface.
class ReportUi {
public:
    enum class SaveChoice { Save, CreateNew, Cancel };

    virtual ~ReportUi() = default;

    // "Relatórios Disponíveis" over the rows `templates` answers (asked
    // again after each edit): the chosen template's code, 0 for none.
    // `edit` runs the designer for a code while the window stays open.
    virtual int chooseTemplate(const std::function<core::RecordSet()>& templates, bool canEdit,
                               const std::function<void(int)>& edit) = 0;
    // The preview, modal.
    virtual void showPreview(const report::RenderedReport& rendered) = 0;
    // The preview with page setup and e-mail (`page`: the template's page).
    virtual void showPreview(const report::RenderedReport& rendered, const report::PageSetup& page,
                             const PreviewHooks& hooks)
    {
        Q_UNUSED(page);
        Q_UNUSED(hooks);
        showPreview(rendered);
    }
    // The address to send a report to; false when the operator gave up.
    virtual bool askEmailRecipient(QString& address)
    {
        Q_UNUSED(address);
        return false;
    }
    // The designer, modal. `save` runs the save procedure and answers
    // whether it saved; `editSort` edits the sort (double click on the
    // rendered page) and answers whether it changed anything.
    virtual void showDesigner(report::ReportEngine& engine, const std::function<bool(const QByteArray&)>& save,
                              const std::function<bool()>& editSort) = 0;
    // "Salvar Fast Report".
    virtual SaveChoice askSaveChoice() = 0;
    // "Descrição do Relatório": false when the operator gave up. `check`
    // answers the message that refuses a description (empty: accepted).
    virtual bool askDescription(QString& description, const std::function<QString(const QString&)>& check) = 0;
    // The template's sort dialog page; `reload` refills the lists when the
    // data set changes. True when confirmed.
    virtual bool editSort(const report::DialogPage& page, SortDialogState& state,
                          const std::function<void(SortDialogState&)>& reload) = 0;
    // Freezes or resumes the calling screen's painting during a run.
    virtual void setScreenUpdates(bool enabled) { Q_UNUSED(enabled); }
};

// The real windows (WidgetReportUi), owned by the caller.
std::unique_ptr<ReportUi> makeWidgetReportUi(QWidget* owner);

}  // namespace reports
