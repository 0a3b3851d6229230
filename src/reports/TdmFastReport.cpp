/*
 * Runs, designs and saves report templates for one screen. The template chosen for screenKey_ is
 * loaded from ReportsRepository into engine_, given the report variables and checked for a sort
 * page to pick a SortMode. Its record sets are then sorted, bound as RecordSetSource objects,
 * rendered and previewed. The steps share current_, currentCode_, sortText_, sortRows_ and
 * indexes_ (the SortText applied to each record set), so runTemplate and Design call them in a
 * fixed order: loadTemplate, setVariables, decideSortMode, prepareSorts, bindSources.
 * restoreOrders clears indexes_ after each run or design session.
 */
#include "reports/TdmFastReport.h"

#include "core/Dialogs.h"
#include "core/RecordSet.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Error.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"

#include <cmath>

namespace reports {

TdmFastReport::TdmFastReport(core::TdmPrinc& dm, ReportUi* ui, QWidget* owner)
    : dm_(dm), ui_(ui), repository_(dm.connection())
{
    // Without a given ui, an owned widget UI is made and kept in ownedUi_, so ui_ is never null
    // afterwards.
    if (!ui_) {
        ownedUi_ = makeWidgetReportUi(owner);
        ui_ = ownedUi_.get();
    }
    engine_.registerFunction({QStringLiteral("ConverterParaHora"),
                              QStringLiteral("function ConverterParaHora(xValor: Currency): string"),
                              QStringLiteral("Lumar Recibo - Funções"), QStringLiteral("Texto convertido em Hora"),
                              [](const QList<fb::Value>& args) {
                                  // A null first argument counts as 0 seconds.
                                  return fb::Value(ConverterParaHora(args.value(0).isNull() ? 0.0 : args.value(0).toDouble()));
                              }});
    // The requested parent name is ignored: every template gets the base template named by
    // baseTemplateName.
    engine_.setParentLoader([this](const QString&) { return loadBaseTemplate(); });
}

TdmFastReport::~TdmFastReport() = default;

void TdmFastReport::addDataSet(const QString& name, const core::RecordSet* records, bool isDetail)
{
    // Only the pointer is stored, so the record set is read wherever it lives when a report runs.
    dataSets_.append({name, records, isDetail});
}

void TdmFastReport::addNestedList(const QString& name, RecordSetSource::NestedProvider provider)
{
    nested_.append({name, std::move(provider)});
}

QString TdmFastReport::quoted(const QString& text)
{
    QString inner = text;
    // Single quotes are doubled and the text is wrapped in quotes, so a'b becomes 'a''b' and
    // reaches the engine as one string literal.
    inner.replace(QLatin1String("'"), QLatin1String("''"));
    return u'\'' + inner + u'\'';
}

QString TdmFastReport::ConverterParaHora(double seconds)
{
    // Fractions are cut toward zero and the sign is handled apart. 3725.9 gives "001:02:05" and
    // -3725.9 gives "-001:02:05"; hours have at least three digits.
    const qint64 whole = qint64(std::trunc(seconds));
    const qint64 a = whole < 0 ? -whole : whole;
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(a / 3600, 3, 10, QLatin1Char('0'))
                             .arg((a % 3600) / 60, 2, 10, QLatin1Char('0'))
                             .arg(a % 60, 2, 10, QLatin1Char('0'));
    return whole < 0 ? u'-' + text : text;
}

QList<QPair<QString, QString>> TdmFastReport::reportVariables() const
{
    QList<QPair<QString, QString>> vars;
    vars.append({QStringLiteral("TITULO_RELATORIO"), quoted(title_)});
    vars.append({QStringLiteral("NOME_EMPRESA"), quoted(dm_.CompanyName())});
    // The company code is turned into text first, so company 3 reaches the template as '3'.
    vars.append({QStringLiteral("COD_EMPRESA"), quoted(QString::number(dm_.CurrentCompany))});
    for (const TVarivel& v : extraVariables_)
        vars.append({v.name, quoted(v.value)});
    return vars;
}

QString TdmFastReport::baseTemplateName()
{
    QString name = dm_.ReadParam(QStringLiteral("CONFIG_RELATORIOS"), QStringLiteral("RELATORIO_BASE")).trimmed();
    if (name.isEmpty())
        name = kDefaultBase;
    // lastIndexOf gives -1 for a missing separator, so max finds the last separator of either
    // kind: "pasta\base" becomes "base".
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return slash >= 0 ? name.mid(slash + 1) : name;
}

QByteArray TdmFastReport::loadBaseTemplate() { return repository_.loadByFileName(baseTemplateName()); }

core::RecordSet TdmFastReport::loadTemplates() { return repository_.templatesOf(screenKey_); }

bool TdmFastReport::canEdit() const
{
    return dm_.CurrentUser == QLatin1String("TALVIK") || dm_.CurrentUser == QLatin1String("MASTER");
}

void TdmFastReport::Print()
{
    // The chooser is shown again after each run. The loop ends when no template is picked (code 0
    // or less) or when the screen key or templates are missing.
    for (;;) {
        if (main_)
            mainIndexFields_ = main_->indexFieldNames().join(u';');
        if (screenKey_.isEmpty()) {
            core::Dialogs::Warning(kNoScreenKey);
            return;
        }
        if (loadTemplates().isEmpty()) {
            core::Dialogs::Warning(kNoTemplates + QStringLiteral(" \"") + screenKey_ + QStringLiteral("\"."));
            return;
        }
        const int code = ui_->chooseTemplate([this] { return loadTemplates(); }, canEdit(), [this](int c) { Design(c); });
        if (code <= 0)
            return;
        // Screen updates are off only during the run. restoreOrders then drops its sorts, so the
        // next pass starts without any.
        ui_->setScreenUpdates(false);
        runTemplate(code, true);
        ui_->setScreenUpdates(true);
        restoreOrders();
    }
}

void TdmFastReport::loadTemplate(int code)
{
    current_ = repository_.load(code);
    currentCode_ = code;
    // The engine is cleared even when the row is missing or empty, so nothing of an earlier
    // template stays loaded.
    engine_.clear();
    engine_.setTitle(title_);
    if (current_.found && !current_.content.isEmpty())
        engine_.loadFromBytes(current_.content, current_.description);
}

void TdmFastReport::setVariables()
{
    engine_.clearVariables();
    for (const auto& v : reportVariables())
        engine_.setVariable(v.first, v.second);
}

void TdmFastReport::decideSortMode()
{
    const report::ReportTemplate& t = engine_.effectiveTemplate();
    // Without a "dpOrdenacao" dialog page there is no sort step. With one, a "cbListaDB" combo box
    // means each data set has its own stored sort; otherwise only the main record set is sorted,
    // by sortText_.
    if (t.componentKind(QStringLiteral("dpOrdenacao")) != report::ComponentKind::DialogPage)
        sortMode_ = SortMode::Simple;
    else if (t.componentKind(QStringLiteral("cbListaDB")) == report::ComponentKind::ComboBox)
        sortMode_ = SortMode::MultiDataSet;
    else
        sortMode_ = SortMode::SingleDataSet;
}

const core::RecordSet* TdmFastReport::recordsOf(const QString& dataSetName) const
{
    // The main data set's name resolves to main_ before the list is searched. Names compare
    // case-insensitively, and an unknown name gives null.
    if (dataSetName.compare(kMainDataSet, Qt::CaseInsensitive) == 0)
        return main_;
    for (const DataSetEntry& d : dataSets_)
        if (d.name.compare(dataSetName, Qt::CaseInsensitive) == 0)
            return d.records;
    return nullptr;
}

QStringList TdmFastReport::sortableDataSets() const
{
    QStringList names;
    if (main_)
        names << kMainDataSet;
    for (const DataSetEntry& d : dataSets_)
        if (!d.isDetail && d.records)
            names << d.name;
    return names;
}

SortRow* TdmFastReport::sortRowOf(const QString& dataSetName)
{
    for (SortRow& row : sortRows_)
        if (row.dataSetName.compare(dataSetName, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

QString TdmFastReport::applySortText(const QString& dataSetName, const core::RecordSet* records, const QString& text)
{
    Q_UNUSED(dataSetName);
    if (!records)
        return QString();
    // The old entry is removed before checking. A text naming a missing field therefore throws and
    // leaves the record set unsorted, and an empty text means the data's own order.
    indexes_.remove(records);
    if (text.trimmed().isEmpty())
        return QString();
    const SortText sort = SortText::parse(text);
    for (const QString& field : sort.fields)
        if (!records->hasField(field))
            throw report::ReportError(QStringLiteral("Campo \"%1\" não existe").arg(field));
    indexes_.insert(records, sort);
    return text;
}

void TdmFastReport::prepareSorts()
{
    indexes_.clear();
    sortRows_.clear();
    switch (sortMode_) {
    case SortMode::Simple:
        return;
    case SortMode::SingleDataSet:
        if (sortText_.trimmed().isEmpty() && !mainIndexName_.isEmpty())
            return;  // the record set keeps its named index
        applySortText(kMainDataSet, main_, sortText_);
        return;
    case SortMode::MultiDataSet:
        break;
    }
    // Stored rows are loaded first. Each sortable data set without a row gets a new one (id 0,
    // changed true): for the main set it is seeded from ORDEM_RP, otherwise from the index fields,
    // e.g. "NOME;DATA".
    sortRows_ = repository_.sortRows(currentCode_);
    for (const QString& name : sortableDataSets()) {
        if (sortRowOf(name))
            continue;
        const core::RecordSet* records = recordsOf(name);
        QString text;
        if (name == kMainDataSet && !current_.order.isEmpty())
            text = current_.order;
        else if (records)
            text = records->indexFieldNames().join(u';');
        sortRows_.append({0, currentCode_, name, text, true});
    }
    for (SortRow& row : sortRows_) {
        const core::RecordSet* records = recordsOf(row.dataSetName);
        if (!records)
            continue;
        // A stored text naming a missing field is reported, cleared and marked changed, so the run
        // goes on and a later save writes an empty sort. Rows of unregistered data sets are
        // skipped.
        try {
            applySortText(row.dataSetName, records, row.sortText);
        } catch (const report::ReportError&) {
            core::Dialogs::Warning(kSortError + QStringLiteral(" \"") + row.sortText + QStringLiteral("\" do \"")
                                   + row.dataSetName + QStringLiteral("\"."));
            row.sortText.clear();
            row.changed = true;
            indexes_.remove(records);
        }
    }
}

void TdmFastReport::restoreOrders() { indexes_.clear(); }

void TdmFastReport::bindSources()
{
    // Engine sources are removed before sources_ is cleared, since the engine was handed raw
    // pointers to those sources.
    for (const QString& name : engine_.dataSourceNames())
        engine_.removeDataSource(name);
    sources_.clear();
    auto make = [&](const QString& name, const core::RecordSet* records) -> RecordSetSource* {
        // A record set without an entry gets an empty SortText and keeps its own order.
        const SortText order = indexes_.value(records);
        sources_.push_back(std::make_unique<RecordSetSource>(*records, order.fields, order.descending));
        engine_.setDataSource(name, sources_.back().get());
        return sources_.back().get();
    };
    if (main_) {
        RecordSetSource* source = make(kMainDataSet, main_);
        // Nested lists are attached only to the main data set's source.
        for (const auto& n : nested_)
            source->setNested(n.first, n.second);
    }
    for (const DataSetEntry& d : dataSets_)
        if (d.records)
            make(d.name, d.records);
}

void TdmFastReport::fillSortState(SortDialogState& state)
{
    if (sortMode_ == SortMode::SingleDataSet)
        state.dataSets = QStringList{kMainDataSet};
    else
        state.dataSets = sortableDataSets();
    if (state.dataSets.isEmpty())
        return;
    // A stale index is clamped into range: with two data sets, 5 becomes 1.
    state.current = std::clamp(state.current, 0, int(state.dataSets.size()) - 1);
    const QString name = state.dataSets[state.current];
    const core::RecordSet* records = recordsOf(name);
    state.available.clear();
    if (records)
        for (const auto& f : records->fields())
            state.available << f.name;
    // Single mode shows sortText_. Multi mode shows the chosen data set's row, or an empty sort
    // when it has no row.
    QString text = sortText_;
    if (sortMode_ == SortMode::MultiDataSet) {
        const SortRow* row = sortRowOf(name);
        text = row ? row->sortText : QString();
    }
    const SortText sort = SortText::parse(text);
    state.chosen = sort.fields;
    state.descending = sort.descending;
    // Chosen fields are removed from the available list, so each field appears in only one list.
    for (const QString& f : state.chosen)
        state.available.removeAll(f);
}

bool TdmFastReport::showRunDialog()
{
    const report::DialogPage* page = engine_.effectiveTemplate().dialog(QStringLiteral("dpOrdenacao"));
    // A template without the sort page runs without asking.
    if (!page)
        return true;
    SortDialogState state;
    fillSortState(state);
    if (!ui_->editSort(*page, state, [this](SortDialogState& s) { fillSortState(s); }))
        return false;
    if (state.dataSets.isEmpty())
        return true;
    const QString name = state.dataSets[state.current];
    // Only the data set shown when the dialog closed gets the new sort, and only in indexes_.
    // sortRows_ and sortText_ stay as loaded.
    applySortText(name, recordsOf(name), SortText::compose(state.chosen, state.descending));
    return true;
}

bool TdmFastReport::runTemplate(int code, bool showPreview)
{
    designMode_ = false;
    try {
        loadTemplate(code);
        // With no stored order, the main record set's current index fields become the sort text.
        sortText_ = current_.order.isEmpty() ? mainIndexFields_ : current_.order;
        setVariables();
        decideSortMode();
        prepareSorts();
        // A cancelled sort dialog ends the run with orders restored and nothing rendered.
        if (sortMode_ != SortMode::Simple && !showRunDialog()) {
            restoreOrders();
            return false;
        }
        bindSources();
        rendered_ = engine_.prepare();
        rendered_.title = title_;
    } catch (const report::ReportError& e) {
        restoreOrders();
        core::Dialogs::ShowError(e.message());
        return false;
    }
    if (showPreview) {
        PreviewHooks hooks;
        // A rerender applies the new page setup and sets the title again on the new result.
        hooks.rerender = [this](const report::PageSetup& page) {
            engine_.setPageSetup(page);
            report::RenderedReport again = engine_.prepare();
            again.title = title_;
            return again;
        };
        hooks.email = [this](const report::RenderedReport& r) { emailReport(r); };
        ui_->showPreview(rendered_, engine_.effectiveTemplate().page, hooks);
    }
    return true;
}

bool TdmFastReport::emailReport(const report::RenderedReport& rendered)
{
    QString address;
    if (!ui_->askEmailRecipient(address))
        return false;
    try {
        const EmailSettings settings = EmailSettings::read(dm_);
        mail::MailMessage message;
        message.from = settings.from;
        // The sender name falls back to the company name. The subject falls back to the rendered
        // title, then title_, then "Relatório".
        message.fromName = settings.fromName.isEmpty() ? dm_.CompanyName() : settings.fromName;
        message.to = address;
        const QString title = rendered.title.isEmpty() ? title_ : rendered.title;
        message.subject = title.isEmpty() ? QStringLiteral("Relatório") : title;
        message.body = QStringLiteral("Segue em anexo o relatório \"%1\".\n\n%2\n").arg(message.subject, dm_.CompanyName());
        // The report goes as a PDF named after the subject. A mailSender_, when set, is used
        // instead of an SMTP sender built from the settings.
        message.attachments.append({safeFileName(message.subject) + QStringLiteral(".pdf"), QStringLiteral("application/pdf"),
                                    report::ReportExport::toPdf(rendered)});
        (mailSender_ ? mailSender_ : smtpSender(settings))(message);
    } catch (const mail::MailError& e) {
        core::Dialogs::ShowError(e.message());
        return false;
    }
    core::Dialogs::Information(QStringLiteral("Relatório enviado para %1.").arg(address));
    return true;
}

void TdmFastReport::Design(int code)
{
    designMode_ = true;
    try {
        loadTemplate(code);
        // Unlike a run, design keeps the stored order with no fallback to the index fields, so
        // saving never stores that fallback.
        sortText_ = current_.order;
        setVariables();
        decideSortMode();
        prepareSorts();
        bindSources();
    } catch (const report::ReportError& e) {
        designMode_ = false;
        restoreOrders();
        core::Dialogs::ShowError(e.message());
        return;
    }
    // Saving in the designer calls saveDesign and its sort action calls editSortFromDesigner. Both
    // run while designMode_ is true.
    ui_->showDesigner(engine_, [this](const QByteArray& bytes) { return saveDesign(bytes); },
                      [this] { return editSortFromDesigner(); });
    designMode_ = false;
    restoreOrders();
}

bool TdmFastReport::editSortFromDesigner()
{
    // Sort editing from the designer works only in design mode, for the user name checked here,
    // and for templates with a sort page.
    if (!designMode_ || dm_.CurrentUser != QLatin1String("TALVIK") || sortMode_ == SortMode::Simple)
        return false;
    const report::DialogPage* page = engine_.effectiveTemplate().dialog(QStringLiteral("dpOrdenacao"));
    if (!page)
        return false;
    try {
        SortDialogState state;
        fillSortState(state);
        if (!ui_->editSort(*page, state, [this](SortDialogState& s) { fillSortState(s); }) || state.dataSets.isEmpty())
            return false;
        const QString text = SortText::compose(state.chosen, state.descending);
        const QString name = state.dataSets[state.current];
        // In single mode the text goes to sortText_, which saveDesign stores as ORDEM_RP. In multi
        // mode it goes to the data set's row, marked changed for writeSortRows.
        if (sortMode_ == SortMode::SingleDataSet) {
            sortText_ = text;
            applySortText(kMainDataSet, main_, sortText_);
        } else {
            SortRow* row = sortRowOf(name);
            if (!row)
                return false;
            row->sortText = text;
            row->changed = true;
            applySortText(name, recordsOf(name), text);
        }
        // Sources are rebound so the designer shows the new order at once.
        bindSources();
        return true;
    } catch (...) {
        // Any exception, including one for a bad field name, just reports no change.
        return false;
    }
}

bool TdmFastReport::saveDesign(const QByteArray& content)
{
    const ReportUi::SaveChoice choice = ui_->askSaveChoice();
    if (choice == ReportUi::SaveChoice::Cancel)
        return false;
    try {
        // A plain save overwrites only a found template with PADRAO_RP 0. A standard template, or
        // any other choice, goes on to create a copy.
        if (choice == ReportUi::SaveChoice::Save && current_.found && current_.standard == 0) {
            repository_.replace(currentCode_, content, sortText_);
            if (sortMode_ == SortMode::MultiDataSet)
                repository_.writeSortRows(sortRows_);
            current_.content = content;
            current_.order = sortText_;
            return true;
        }
        QString description = current_.description;
        const QString key = screenKey_;
        // The check returns kDuplicateDescription when the screen already has that description. An
        // empty description ends without saving.
        if (!ui_->askDescription(description, [this, key](const QString& d) {
                return repository_.descriptionExists(key, d) ? kDuplicateDescription : QString();
            }))
            return false;
        if (description.trimmed().isEmpty())
            return false;
        // Multi mode copies the rows edited in memory; otherwise the copied template's stored rows
        // go with the copy.
        const QList<SortRow> rows = sortMode_ == SortMode::MultiDataSet ? sortRows_ : repository_.sortRows(currentCode_);
        const int code = repository_.create(key, description, content, sortText_, dm_.CurrentUser, rows);
        // The new row is reloaded so current_ is the user copy, and a later plain save overwrites
        // it in place.
        current_ = repository_.load(code);
        currentCode_ = code;
        const QList<SortRow> stored = repository_.sortRows(code);
        if (sortMode_ == SortMode::MultiDataSet)
            sortRows_ = stored;
        return true;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message());
        return false;
    }
}

}  // namespace reports
