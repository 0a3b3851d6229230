/*
 * Builds the payslip printing window and turns its fields into a TFiltrosCdsFolha, which each of
 * the three actions validates first through checkFilters. Dot-matrix printing loads sheets from
 * TdmImpRecibo, may ask for a substitute period, builds records and sends them to the built-in
 * DotMatrixPayslip or to a form layout file, both through the shared printer_. Laser printing
 * feeds report pages to a FastReport. E-mail renders one report per employee from a chosen
 * template, hands them to PayslipMailer and then shows the results. When set, the hooks
 * askSubstitute_, output_, reportUi_, mailSender_ and mailViewer_ replace the dialogs, the printer
 * output and the mail transport.
 */
#include "payslip/TfrmImpRecibo.h"

#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "employees/TfrmPesqFuncionario.h"
#include "payslip/DotMatrixPayslip.h"
#include "payslip/PayslipFilterError.h"
#include "payslip/PayslipLayoutFile.h"
#include "payslip/PayslipQuery.h"
#include "payslip/TfrmSubstituirPeriodo.h"
#include "platform/textprinter/LayoutFilePrinter.h"
#include "reports/TLayoutFormularios.h"
#include "reports/TdmFastReport.h"
#include "platform/report/TfrmReportPreview.h"
#include "reports/ReportUi.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTableWidget>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace payslip {

namespace {

// Shared by all three actions when the filters match no payslip.
const QString kNothingToPrint = QStringLiteral("Nenhum recibo encontrado para os filtros informados.");
const QString kInvalidLayout = QStringLiteral("Arquivo de layout inválido!");

// what() is read as UTF-8, so accented messages from exceptions show correctly in the dialogs.
QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

// data_ is built over the same main data module as dm_, so both read the same connection and
// company.
TfrmImpRecibo::TfrmImpRecibo(core::TdmPrinc& dm, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm)
{
    // The same screen key is used later to select layout files and report templates, so it must
    // stay in step with TdmImpRecibo.
    setObjectName(TdmImpRecibo::kScreenKey);
    setWindowTitle(QStringLiteral("Emissão do Recibo"));
    // The default asker opens the modal dialog over this window; setSubstituteAsker replaces it.
    askSubstitute_ = [this](const QDate& initial, const QDate& final, bool replaceLineDates) {
        return TfrmSubstituirPeriodo::Ask(initial, final, replaceLineDates, this);
    };
    // buildUi must run first, because loadLayouts fills layout_ and layoutCodigo_, which are
    // created there.
    buildUi();
    loadLayouts();
}

TfrmImpRecibo::~TfrmImpRecibo() = default;

void TfrmImpRecibo::buildUi()
{
    // Both competence fields start with today's month as "MM/yyyy".
    const QString month = QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
    competenciaInicial_ = new QLineEdit(month, this);
    competenciaFinal_ = new QLineEdit(month, this);
    for (QLineEdit* field : {competenciaInicial_, competenciaFinal_}) {
        // Only digits are accepted, as two digits, a slash and four digits; '_' marks an untyped
        // position.
        field->setInputMask(QStringLiteral("99/9999;_"));
        core::TfrmBase::markDateField(field);
    }
    // Finishing the initial competence copies it into the final one, so one month needs one entry;
    // the final field can still be edited afterwards.
    connect(competenciaInicial_, &QLineEdit::editingFinished, this,
            [this] { competenciaFinal_->setText(competenciaInicial_->text()); });

    ordem_ = new QComboBox(this);
    core::RecordSet& orders = dm_.orders();
    // The shared orders set is opened only when not yet active; its rows are read as column 0 code
    // and column 1 description.
    if (!orders.isActive())
        dm_.openShared(core::SharedSet::Orders);
    for (int row = 0; row < orders.rowCount(); ++row) {
        const QString code = orders.valueAt(row, 0).toString();
        // The item shows "code - description" but carries only the code, which filters() reads
        // back through currentData.
        ordem_->addItem(code + QStringLiteral(" - ") + orders.valueAt(row, 1).toString(), code);
    }
    // Preselects the order whose code is "S"; when no item has it, findData gives -1 and std::max
    // turns that into the first item.
    ordem_->setCurrentIndex(std::max(0, ordem_->findData(QStringLiteral("S"))));
    core::TfrmBase::markDateField(ordem_);

    auto* employeesBox = new QGroupBox(QStringLiteral("Funcionários"), this);
    apenasFuncionarios_ = new QRadioButton(QStringLiteral("Apenas Funcionários"), employeesBox);
    excetoFuncionarios_ = new QRadioButton(QStringLiteral("Exceto Funcionários"), employeesBox);
    apenasFuncionarios_->setChecked(true);
    funcionarios_ = new QLineEdit(employeesBox);
    auto* pickEmployee = new QPushButton(QStringLiteral("..."), employeesBox);
    connect(pickEmployee, &QPushButton::clicked, this, &TfrmImpRecibo::pickEmployee);
    auto* employeesLayout = new QGridLayout(employeesBox);
    employeesLayout->addWidget(apenasFuncionarios_, 0, 0);
    employeesLayout->addWidget(excetoFuncionarios_, 0, 1);
    employeesLayout->addWidget(funcionarios_, 1, 0, 1, 2);
    employeesLayout->addWidget(pickEmployee, 1, 2);

    auto* departmentsBox = new QGroupBox(QStringLiteral("Departamentos"), this);
    apenasDepartamentos_ = new QRadioButton(QStringLiteral("Apenas Departamentos"), departmentsBox);
    excetoDepartamentos_ = new QRadioButton(QStringLiteral("Exceto Departamentos"), departmentsBox);
    apenasDepartamentos_->setChecked(true);
    departamentos_ = new QLineEdit(departmentsBox);
    auto* pickDepartment = new QPushButton(QStringLiteral("..."), departmentsBox);
    connect(pickDepartment, &QPushButton::clicked, this, &TfrmImpRecibo::pickDepartment);
    auto* departmentsLayout = new QGridLayout(departmentsBox);
    departmentsLayout->addWidget(apenasDepartamentos_, 0, 0);
    departmentsLayout->addWidget(excetoDepartamentos_, 0, 1);
    departmentsLayout->addWidget(departamentos_, 1, 0, 1, 2);
    departmentsLayout->addWidget(pickDepartment, 1, 2);

    ordenarPorCodigo_ = new QCheckBox(QStringLiteral("Ordenar pelo Código do Funcionário"), this);
    apenasAtivos_ = new QCheckBox(QStringLiteral("Imprimir Apenas Funcionários Ativos"), this);

    // The code starts at "0", which together with an empty layout folder selects the built-in
    // payslip in imprimirMatricial.
    layoutCodigo_ = new QLineEdit(QStringLiteral("0"), this);
    layoutCodigo_->setMaximumWidth(60);
    core::TfrmBase::markDateField(layoutCodigo_);
    layout_ = new QComboBox(this);
    core::TfrmBase::markDateField(layout_);
    // The code field and the combo keep each other in step: a typed code selects the item carrying
    // it, and choosing an item writes its code back.
    connect(layoutCodigo_, &QLineEdit::editingFinished, this, &TfrmImpRecibo::layoutCodeTyped);
    connect(layout_, &QComboBox::activated, this, [this](int index) {
        layoutCodigo_->setText(QString::number(layout_->itemData(index).toInt()));
    });

    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    auto* menu = new QMenu(imprimir);
    // Each menu action runs checkFilters itself, so no action can print with filters that were not
    // validated.
    connect(menu->addAction(QStringLiteral("Matricial")), &QAction::triggered, this, &TfrmImpRecibo::imprimirMatricial);
    connect(menu->addAction(QStringLiteral("Laser")), &QAction::triggered, this, &TfrmImpRecibo::imprimirLaser);
    connect(menu->addAction(QStringLiteral("&Enviar por e-mail")), &QAction::triggered, this, &TfrmImpRecibo::enviarPorEmail);
    imprimir->setMenu(menu);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &core::TfrmBase::closeWindow);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Competência Inicial"), this), 0, 0);
    form->addWidget(competenciaInicial_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Final"), this), 0, 2);
    form->addWidget(competenciaFinal_, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Ordem"), this), 1, 0);
    form->addWidget(ordem_, 1, 1, 1, 3);
    auto* layoutRow = new QHBoxLayout;
    layoutRow->addWidget(layoutCodigo_);
    layoutRow->addWidget(layout_, 1);
    form->addWidget(new QLabel(QStringLiteral("Layout de Impressão"), this), 2, 0);
    form->addLayout(layoutRow, 2, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(imprimir);
    buttons->addWidget(fechar);

    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(employeesBox);
    main->addWidget(departmentsBox);
    main->addWidget(ordenarPorCodigo_);
    main->addWidget(apenasAtivos_);
    main->addLayout(buttons);
}

void TfrmImpRecibo::loadLayouts()
{
    // Rebuilt from data_.layoutChoices at construction and again after each print through a layout
    // file; the code is reset to "0" whatever the first choice carries.
    layout_->clear();
    for (const TdmImpRecibo::LayoutChoice& choice : data_.layoutChoices())
        layout_->addItem(choice.description, choice.code);
    layout_->setCurrentIndex(0);
    layoutCodigo_->setText(QStringLiteral("0"));
}

void TfrmImpRecibo::layoutCodeTyped()
{
    // An emptied field becomes "0" so the text and layoutCode agree; a code that no item carries
    // leaves the combo with no selection, since findData gives -1.
    if (layoutCodigo_->text().trimmed().isEmpty())
        layoutCodigo_->setText(QStringLiteral("0"));
    layout_->setCurrentIndex(layout_->findData(layoutCode()));
}

// toInt yields 0 for empty or non-numeric text, so anything unreadable counts as layout 0.
int TfrmImpRecibo::layoutCode() const { return layoutCodigo_->text().trimmed().toInt(); }

void TfrmImpRecibo::pickEmployee()
{
    // Only a picked code is appended to the list already typed; a cancelled search leaves the
    // field as it was.
    if (const std::optional<int> code = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
        funcionarios_->setText(core::TPesquisas::appendCode(funcionarios_->text().trimmed(), QString::number(*code)));
}

void TfrmImpRecibo::pickDepartment()
{
    // The picker receives the current list and its result replaces the field's whole text.
    departamentos_->setText(core::TPesquisas::PickTableCode(dm_.connection(), departamentos_->text().trimmed(),
                                                            QStringLiteral("Departamentos"), QStringLiteral("02"), this));
}

// Reads the widgets as they stand, without checking them; the competences stay as raw masked text.
TFiltrosCdsFolha TfrmImpRecibo::filters() const
{
    TFiltrosCdsFolha f;
    f.initialCompetence = competenciaInicial_->text();
    f.finalCompetence = competenciaFinal_->text();
    f.order = ordem_->currentData().toString();
    f.employees = funcionarios_->text();
    f.onlyEmployees = apenasFuncionarios_->isChecked();
    f.departments = departamentos_->text();
    f.onlyDepartments = apenasDepartamentos_->isChecked();
    f.activeOnly = apenasAtivos_->isChecked();
    f.orderByEmployeeCode = ordenarPorCodigo_->isChecked();
    return f;
}

// out is filled even when the check fails. PayslipQuery is constructed only to validate: a
// PayslipFilterError names the bad field, which gets focus after the warning.
bool TfrmImpRecibo::checkFilters(TFiltrosCdsFolha& out)
{
    out = filters();
    try {
        PayslipQuery(out, dm_.CurrentCompany, PayslipQuery::Kind::Payslip);
        return true;
    } catch (const PayslipFilterError& e) {
        core::Dialogs::Warning(e.message(), this);
        // Any field name other than the two competences sends focus to the employees field.
        QWidget* field = e.field() == QLatin1String("COMPET_INICIAL") ? competenciaInicial_
            : e.field() == QLatin1String("COMPET_FINAL")              ? competenciaFinal_
                                                                      : funcionarios_;
        field->setFocus();
        return false;
    }
}

// Narrows every filter to one sheet: the same month in both competences and one employee code in
// "only" mode.
void TfrmImpRecibo::presetSheet(const QString& competence, int employee, const QString& order)
{
    competenciaInicial_->setText(competence);
    competenciaFinal_->setText(competence);
    apenasFuncionarios_->setChecked(true);
    funcionarios_->setText(QString::number(employee));
    // Whatever the operator left in the other filters does not apply to
    // this one sheet.
    apenasDepartamentos_->setChecked(true);
    departamentos_->clear();
    apenasAtivos_->setChecked(false);
    // The order stays as it was when no item carries the given code.
    const int index = ordem_->findData(order);
    if (index >= 0)
        ordem_->setCurrentIndex(index);
}

// The action run afterwards validates the preset filters again, so a bad competence still ends in
// the usual warning.
void TfrmImpRecibo::printSheet(const QString& competence, int employee, const QString& order, bool dotMatrix)
{
    presetSheet(competence, employee, order);
    if (dotMatrix)
        imprimirMatricial();
    else
        imprimirLaser();
}

void TfrmImpRecibo::imprimirMatricial()
{
    TFiltrosCdsFolha f;
    // The warning has already been shown by checkFilters.
    if (!checkFilters(f))
        return;
    try {
        TdmImpRecibo::Settings settings = data_.readSettings();
        const int code = layoutCode();
        const int row = layout_->findData(code);
        const bool hasDescription = row >= 0 && !layout_->itemText(row).trimmed().isEmpty();
        // Built in only when no layout folder is configured and the code is 0; otherwise a
        // non-blank description for the code or a configured folder leads to the layout file.
        const bool builtIn = settings.layoutFolder.isEmpty() && code == 0;
        // The built-in payslip has room for ten lines: a sheet with more
        // goes on in the next payslip rather than losing lines.
        if (builtIn)
            settings.itemsPerPage = std::min(settings.itemsPerPage, int(DotMatrixPayslip::kPrintedSlots));
        const QList<PayslipSheet> sheets = data_.loadSheets(f, settings.sortByType);
        SubstitutePeriod substitute;
        // Asks only when the setting is on and at least one sheet was loaded, showing the first
        // sheet's period; otherwise the default-constructed substitute is passed on.
        if (settings.substitutePeriod && !sheets.isEmpty())
            substitute = askSubstitute_(sheets.first().periodStart, sheets.first().periodEnd,
                                        settings.substituteLineDate);
        const QList<TRegRecibo> records = data_.buildRecords(sheets, settings, substitute, f.orderByEmployeeCode);
        // Emptiness is checked on the built records, after the substitute question, so the
        // question may appear even when nothing is printed.
        if (records.isEmpty()) {
            core::Dialogs::Information(kNothingToPrint, this);
            return;
        }
        if (builtIn)
            printBuiltIn(records, settings);
        else if (hasDescription || !settings.layoutFolder.isEmpty())
            printThroughLayout(records, settings);
        else
            core::Dialogs::Error(kInvalidLayout, this);
    } catch (const std::exception& e) {
        // Any std::exception from loading or building ends in an error dialog, and the window
        // stays open.
        core::Dialogs::ShowError(errorText(e), this);
    }
}

void TfrmImpRecibo::routeOutput()
{
    // Only an injected output changes the job: preview is turned off and the text goes straight to
    // it.
    if (output_) {
        printer_.setPreview(false);
        printer_.setOutput(output_);
    }
}

void TfrmImpRecibo::printBuiltIn(const QList<TRegRecibo>& records, const TdmImpRecibo::Settings& settings)
{
    DotMatrixPayslip::configure(printer_);
    // Preview and output are reset before routeOutput, so an injected output always wins over
    // these defaults.
    printer_.setPreview(true);
    printer_.setOutput(nullptr);
    routeOutput();
    printer_.open();
    try {
        DotMatrixPayslip(printer_).print(records, settings.observations);
        printer_.close();
    } catch (const textprinter::TextPrinterError& e) {
        // A job opened before the failure is aborted, so no partial payslip stays queued in the
        // printer.
        if (printer_.isOpen())
            printer_.abort();
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmImpRecibo::printThroughLayout(const QList<TRegRecibo>& records, const TdmImpRecibo::Settings& settings)
{
    // An empty programFolder_ is passed on as it is; prepare returning false and a LayoutFileError
    // both stop before anything is printed.
    PayslipLayoutFile file(dm_.connection(), programFolder_);
    try {
        if (!file.prepare(layoutCode(), TdmImpRecibo::kScreenKey, settings.layoutFolder, settings.layoutName)) {
            core::Dialogs::Error(kInvalidLayout, this);
            return;
        }
    } catch (const reports::LayoutFileError& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // Defaults come first and routeOutput second, so an injected output overrides them.
    textprinter::LayoutFilePrinter::configureDefaults(printer_);
    routeOutput();
    // Print errors come back through this callback as error dialogs, not as exceptions.
    file.print(records, printer_, [this](const QString& message) { core::Dialogs::Error(message, this); });
    // Reloads the choices, which also resets the code to "0" for the next run.
    loadLayouts();
}

void TfrmImpRecibo::imprimirLaser()
{
    TFiltrosCdsFolha f;
    if (!checkFilters(f))
        return;
    try {
        const TdmImpRecibo::Settings settings = data_.readSettings();
        const std::unique_ptr<PayslipReportPages> pages = data_.buildReportPages(f, settings);
        // An empty page list means that no payslip matched, and nothing is printed.
        if (pages->pages().isEmpty()) {
            core::Dialogs::Information(kNothingToPrint, this);
            return;
        }
        reports::TdmFastReport report(dm_, reportUi_, this);
        TdmImpRecibo::feedReport(report, *pages);
        report.Print();
    } catch (const std::exception& e) {
        core::Dialogs::ShowError(errorText(e), this);
    }
}

// Returns the chosen template code, or 0 when the screen has none; a single template is used
// without asking. With several, the ReportUi shown is reportUi_ or, when that is null, a widget
// one owned for this call only.
int TfrmImpRecibo::chooseMailTemplate()
{
    reports::TdmFastReport probe(dm_, reportUi_, this);
    probe.setScreenKey(TdmImpRecibo::kScreenKey);
    const core::RecordSet templates = probe.loadTemplates();
    if (templates.isEmpty()) {
        core::Dialogs::Warning(reports::TdmFastReport::kNoTemplates + QStringLiteral(" \"") + TdmImpRecibo::kScreenKey
                                   + QStringLiteral("\"."),
                               this);
        return 0;
    }
    if (templates.rowCount() == 1)
        return int(templates.valueAt(0, templates.fieldIndex(QStringLiteral("CODIGO_RP"))).toInt());
    std::unique_ptr<reports::ReportUi> owned;
    reports::ReportUi* ui = reportUi_;
    if (!ui) {
        owned = reports::makeWidgetReportUi(this);
        ui = owned.get();
    }
    // The loader captures probe by reference; probe is a local of this method and so lives until
    // chooseTemplate returns.
    return ui->chooseTemplate([&probe] { return probe.loadTemplates(); }, false, [](int) {});
}

void TfrmImpRecibo::enviarPorEmail()
{
    TFiltrosCdsFolha f;
    if (!checkFilters(f))
        return;
    try {
        const TdmImpRecibo::Settings settings = data_.readSettings();
        const fb::ResultSet sheets = data_.reportSheets(f);
        // Sheets are checked before any template question, so an empty selection never asks for a
        // template.
        if (sheets.rows.empty()) {
            core::Dialogs::Information(kNothingToPrint, this);
            return;
        }
        const int code = chooseMailTemplate();
        // Zero or less means no templates (already warned about) or a cancelled choice; the method
        // returns without a message.
        if (code <= 0)
            return;
        const reports::EmailSettings email = reports::EmailSettings::read(dm_);
        // The SMTP server is required only when no sender was injected.
        if (!mailSender_ && email.smtp.server.isEmpty()) {
            core::Dialogs::Warning(QStringLiteral("Configure o servidor de e-mail nos parâmetros (grupo EMAIL, SMTP_SERVIDOR)."),
                                   this);
            return;
        }
        const reports::MailSender sender = mailSender_ ? mailSender_ : reports::smtpSender(email);
        // Each call builds a fresh report over one employee's pages with the chosen template and
        // throws when the template cannot run.
        auto render = [this, code](const PayslipReportPages& pages) {
            reports::TdmFastReport report(dm_, reportUi_, this);
            TdmImpRecibo::feedReport(report, pages);
            if (!report.runTemplate(code, false))
                throw std::runtime_error("O relatório do recibo não pôde ser preparado.");
            return report.lastRendered();
        };
        // The contact of each employee code is looked up through data_ when the mailer asks for
        // it.
        PayslipMailer mailer(render, sender, [this](int employee) { return data_.employeeContact(employee); });
        mailer.setFrom(email.from, email.fromName);
        mailer.setCompanyName(dm_.CompanyName());
        // The cursor is restored on both the normal and the exception path; the rethrow then
        // reaches the outer catch, which shows the error.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // Kept in mailResults_ so lastMailResults can read them after the window closes.
            mailResults_ = mailer.send(sheets, data_.reportLines(settings), settings.reportLinesPerPage);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        showMailResults(mailResults_);
    } catch (const std::exception& e) {
        core::Dialogs::ShowError(errorText(e), this);
    }
}

void TfrmImpRecibo::showMailResults(const QList<MailResult>& results)
{
    // An injected viewer replaces the whole dialog.
    if (mailViewer_) {
        mailViewer_(results);
        return;
    }
    QDialog window(this);
    window.setObjectName(QStringLiteral("TfrmEnvioRecibos"));
    window.setWindowTitle(QStringLiteral("Envio de Recibos por E-mail"));
    // One row per result and four fixed columns, read-only.
    auto* table = new QTableWidget(int(results.size()), 4, &window);
    table->setObjectName(QStringLiteral("grdResultado"));
    table->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Funcionário"), QStringLiteral("E-mail"),
                                      QStringLiteral("Situação")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < results.size(); ++row) {
        const MailResult& r = results[row];
        // The status text, followed by ": " and the detail when a detail exists.
        QString situation = MailResult::statusText(r.status);
        if (!r.detail.isEmpty())
            situation += QStringLiteral(": ") + r.detail;
        const QStringList cells = {QString::number(r.employee), r.name, r.email, situation};
        for (int c = 0; c < cells.size(); ++c)
            table->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    auto* print = new QPushButton(QStringLiteral("&Imprimir"), &window);
    auto* close = new QPushButton(QStringLiteral("&Fechar"), &window);
    connect(close, &QPushButton::clicked, &window, &QDialog::accept);
    const QString company = dm_.CompanyName();
    // results and company are captured by copy; window is captured by reference and is valid while
    // its exec runs, which is the only time the button can be clicked.
    connect(print, &QPushButton::clicked, &window, [&window, results, company] {
        report::TfrmReportPreview preview(PayslipMailer::resultReport(results, company), &window);
        preview.setErrorHandler([&preview](const QString& m) { core::Dialogs::ShowError(m, &preview); });
        preview.exec();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(table);
    layout->addLayout(buttons);
    window.resize(760, 420);
    // Modal: returns only after the window is closed.
    window.exec();
}

}  // namespace payslip
