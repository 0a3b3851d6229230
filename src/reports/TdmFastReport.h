#pragma once

#include "platform/report/ReportEngine.h"
#include "reports/EmailSettings.h"
#include "reports/RecordSetSource.h"
#include "reports/ReportUi.h"
#include "reports/ReportsRepository.h"
#include "reports/SortText.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace core {
class RecordSet;
class TdmPrinc;
}  // namespace core

namespace reports {

// A report variable added by the calling screen.
struct TVarivel {
    QString name;
    QString value;
};

// The report component of the printing screens. A screen sets the main
// record set, a title, its screen key and variables, and calls Print():
// the templates of the key are listed ("Relatórios Disponíveis"), the chosen
// one is loaded from REPORTS, fed and sorted, and shown in the preview until
// the operator chooses nothing. Authorised users ("TALVIK", "MASTER") open a
// template in the designer and save it back or as a new template.
class TdmFastReport {
public:
    enum class SortMode { Simple, SingleDataSet, MultiDataSet };

    static inline const QString kMainDataSet = QStringLiteral("frxDBDataset1");
    static inline const QString kNoScreenKey = QStringLiteral("DMFastReport: Formulário de origem não informado");
    static inline const QString kNoTemplates =
        QStringLiteral("DMFastReport: Não existe nenhum relatório configurado para o formulário");
    static inline const QString kDuplicateDescription =
        QStringLiteral("A descrição informada já existe. Informe uma descrição diferente.");
    static inline const QString kSortError = QStringLiteral("Erro ao ordernar os campos");
    static inline const QString kDefaultBase = QStringLiteral("RelatorioBase2.fr3");

    // `ui` null: the real windows, owned by the component.
    explicit TdmFastReport(core::TdmPrinc& dm, ReportUi* ui = nullptr, QWidget* owner = nullptr);
    ~TdmFastReport();
    TdmFastReport(const TdmFastReport&) = delete;
    TdmFastReport& operator=(const TdmFastReport&) = delete;

    // Set by the calling screen, in this order.
    void setDataSet(const core::RecordSet* records) { main_ = records; }
    void setTitle(const QString& title) { title_ = title; }
    void setScreenKey(const QString& key) { screenKey_ = key; }
    void addVariable(const QString& name, const QString& value) { extraVariables_.append({name, value}); }
    // A further report data set of the screen ("frxLanctos", ...). A detail
    // record set (fed by a master) is never sorted by the component.
    void addDataSet(const QString& name, const core::RecordSet* records, bool isDetail = false);
    // A nested list of the main record set's rows, known to templates by
    // `name` (a detail band's dataset).
    void addNestedList(const QString& name, RecordSetSource::NestedProvider provider);
    // Sends e-mail in place of the installation's SMTP server (tests).
    void setMailSender(MailSender sender) { mailSender_ = std::move(sender); }
    // "E-mail" in the preview: asks for the address and sends the report
    // as a PDF; the outcome is shown. True when it was sent.
    bool emailReport(const report::RenderedReport& rendered);
    // The main record set is kept in a named index: an empty sort text keeps
    // that order.
    void setMainIndexName(const QString& name) { mainIndexName_ = name; }

    // The selection loop.
    void Print();

    // Steps of the loop, also used by the screens' tests.
    core::RecordSet loadTemplates();
    // Loads, feeds, sorts and prepares a template; shows the preview when
    // `showPreview`. False (with the message shown) when it cannot run.
    bool runTemplate(int code, bool showPreview = true);
    // "Alterar": the designer on a template.
    void Design(int code);
    // The save procedure of the designer; true when something was saved.
    bool saveDesign(const QByteArray& content);
    // Edits the sort from the designer's page; true when it changed.
    bool editSortFromDesigner();

    // The report variables in the order they are passed, each value quoted.
    QList<QPair<QString, QString>> reportVariables() const;
    static QString quoted(const QString& text);
    // Seconds as hours, minutes and seconds: 3725 -> "001:02:05";
    // negative values get a leading "-".
    static QString ConverterParaHora(double seconds);
    // The configured base template's bytes (RELATORIO_BASE).
    QByteArray loadBaseTemplate();
    QString baseTemplateName();

    // State, for the screens and tests.
    SortMode sortMode() const { return sortMode_; }
    const QString& sortText() const { return sortText_; }
    int currentCode() const { return currentCode_; }
    bool designMode() const { return designMode_; }
    const QList<SortRow>& sortRows() const { return sortRows_; }
    report::ReportEngine& engine() { return engine_; }
    const report::RenderedReport& lastRendered() const { return rendered_; }
    // Order in which a record set is read by the report now (empty: its own).
    SortText currentOrder(const core::RecordSet* records) const { return indexes_.value(records); }

private:
    struct DataSetEntry {
        QString name;
        const core::RecordSet* records = nullptr;
        bool isDetail = false;
    };

    void loadTemplate(int code);
    void setVariables();
    void decideSortMode();
    void prepareSorts();
    QString applySortText(const QString& dataSetName, const core::RecordSet* records, const QString& text);
    void restoreOrders();
    void bindSources();
    const core::RecordSet* recordsOf(const QString& dataSetName) const;
    QStringList sortableDataSets() const;
    SortRow* sortRowOf(const QString& dataSetName);
    void fillSortState(SortDialogState& state);
    bool showRunDialog();
    bool canEdit() const;

    core::TdmPrinc& dm_;
    std::unique_ptr<ReportUi> ownedUi_;
    ReportUi* ui_;
    ReportsRepository repository_;
    report::ReportEngine engine_;
    report::RenderedReport rendered_;

    QString screenKey_;
    QString title_;
    const core::RecordSet* main_ = nullptr;
    QList<TVarivel> extraVariables_;
    QList<DataSetEntry> dataSets_;
    QList<QPair<QString, RecordSetSource::NestedProvider>> nested_;
    QString mainIndexName_;

    QString sortText_;
    QString mainIndexFields_;
    int currentCode_ = 0;
    TemplateRow current_;
    bool designMode_ = false;
    SortMode sortMode_ = SortMode::Simple;
    QList<SortRow> sortRows_;
    QHash<const core::RecordSet*, SortText> indexes_;
    std::vector<std::unique_ptr<RecordSetSource>> sources_;
    MailSender mailSender_;
};

}  // namespace reports
