/*
 * Builds the "Recibo de Hora Extra" window and prints the hours-bank statements in two ways.
 * Filters cover employee, function and department code lists, each with an only/except choice,
 * plus a date range, open/paid flags, a report kind and balance options. filters() copies the
 * widgets into a TFiltrosReciboHoraExtra. read() asks TdmRelHoraExtra for the statements and
 * reports rule or database errors. imprimirMatricial() then sends them to the text printer, and
 * imprimirLaser() sends them as record sets to the FastReport wrapper.
 */
#include "overtime/TfrmReciboHoraExtra.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TProgresso.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "core/Widgets.h"
#include "employees/TfrmPesqFuncionario.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "platform/textprinter/TextOutput.h"
#include "reports/TdmFastReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace overtime {

namespace {

// Creates a date field with the dd/mm/yyyy input mask under the given object name.
QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(QStringLiteral("00/00/0000;_"));
    return e;
}

// Creates a named check box with the given caption.
QCheckBox* check(QWidget* parent, const QString& caption, const QString& name)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

// "Apenas"/"Exceto" choice, code list and its "..." button on one row.
QPushButton* filterRow(QGridLayout* grid, int row, QWidget* parent, const QString& only, const QString& except,
                       const QString& name, QComboBox*& choice, QLineEdit*& text)
{
    // The combo and line edit are returned through the reference arguments, and only the "..."
    // button is returned. Object names get the prefixes "cb", "edt" and "btn", so "Funcionarios"
    // gives cbFuncionarios, edtFuncionarios and btnFuncionarios. Index 0 of the combo is the
    // "only" choice and index 1 the "except" choice, and filters() relies on that order.
    choice = new QComboBox(parent);
    choice->setObjectName(QStringLiteral("cb") + name);
    choice->addItems({only, except});
    core::TfrmBase::markDateField(choice);
    text = new QLineEdit(parent);
    text->setObjectName(QStringLiteral("edt") + name);
    auto* pick = new QPushButton(QStringLiteral("..."), parent);
    pick->setObjectName(QStringLiteral("btn") + name);
    pick->setAutoDefault(false);
    grid->addWidget(choice, row, 0);
    grid->addWidget(text, row, 1);
    grid->addWidget(pick, row, 2);
    return pick;
}

}  // namespace

TfrmReciboHoraExtra::TfrmReciboHoraExtra(core::TdmPrinc& dm, const QString& programFolder, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm, programFolder)
{
    setWindowTitle(QStringLiteral("Recibo de Hora Extra"));
    setObjectName(QStringLiteral("frmReciboHoraExtra"));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGroupBox(QStringLiteral("Filtros"), this);
    auto* grid = new QGridLayout(filters);
    // Rows 0 to 2 of the filter box hold employees, functions and departments, in that order.
    QPushButton* pickEmployee = filterRow(grid, 0, filters, QStringLiteral("Apenas Funcionários"),
                                          QStringLiteral("Exceto Funcionários"), QStringLiteral("Funcionarios"),
                                          filtroFunc_, funcionarios_);
    QPushButton* pickFunction = filterRow(grid, 1, filters, QStringLiteral("Apenas Funções"),
                                          QStringLiteral("Exceto Funções"), QStringLiteral("Funcoes"), filtroFuncoes_,
                                          funcoes_);
    QPushButton* pickDepartment = filterRow(grid, 2, filters, QStringLiteral("Apenas Departamentos"),
                                            QStringLiteral("Exceto Departamentos"), QStringLiteral("Departamentos"),
                                            filtroDeptos_, departamentos_);
    layout->addWidget(filters);

    auto* dates = new QHBoxLayout;
    dataIni_ = dateEdit(this, QStringLiteral("edtDataInicial"));
    dataFim_ = dateEdit(this, QStringLiteral("edtDataFinal"));
    dates->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this));
    dates->addWidget(dataIni_);
    dates->addWidget(new QLabel(QStringLiteral("Final:"), this));
    dates->addWidget(dataFim_);
    auto* show = new QGroupBox(QStringLiteral("Exibir "), this);
    auto* showLayout = new QHBoxLayout(show);
    emAberto_ = check(show, QStringLiteral("Em Aberto"), QStringLiteral("chkEmAberto"));
    pagos_ = check(show, QStringLiteral("Pagos"), QStringLiteral("chkPagos"));
    showLayout->addWidget(emAberto_);
    showLayout->addWidget(pagos_);
    dates->addWidget(show);
    tipo_ = new QComboBox(this);
    tipo_->setObjectName(QStringLiteral("cbTipoRelatorio"));
    tipo_->addItems({QStringLiteral("Analítico"), QStringLiteral("Sintético")});
    core::TfrmBase::markDateField(tipo_);
    dates->addWidget(new QLabel(QStringLiteral("Tipo de Relatório"), this));
    dates->addWidget(tipo_);
    layout->addLayout(dates);

    auto* options = new QGroupBox(QStringLiteral("Opções"), this);
    auto* optionsLayout = new QGridLayout(options);
    ativos_ = check(options, QStringLiteral("Apenas Funcionários Ativos"), QStringLiteral("chkAtivos"));
    semAnterior_ = check(options, QStringLiteral("Não Exibir Saldo Anterior"), QStringLiteral("chkSemSaldoAnterior"));
    percentual_ = check(options, QStringLiteral("Exibir Percentual da Hora Extra"), QStringLiteral("chkPercentual"));
    aReceber_ = check(options, QStringLiteral("Apenas Func. Com Saldo a Receber"), QStringLiteral("chkAReceber"));
    valor_ = check(options, QStringLiteral("Exibir Valor da Hora Extra"), QStringLiteral("chkValor"));
    aPagar_ = check(options, QStringLiteral("Apenas Func. Com Saldo a Pagar"), QStringLiteral("chkAPagar"));
    optionsLayout->addWidget(ativos_, 0, 0);
    optionsLayout->addWidget(semAnterior_, 0, 1);
    optionsLayout->addWidget(percentual_, 1, 0);
    optionsLayout->addWidget(aReceber_, 1, 1);
    optionsLayout->addWidget(valor_, 2, 0);
    optionsLayout->addWidget(aPagar_, 2, 1);
    layout->addWidget(options);
    // Panel that hosts the TProgresso created in imprimirMatricial().
    progressPanel_ = new QWidget(this);
    progressPanel_->setObjectName(QStringLiteral("pnlProgresso"));
    progressPanel_->setLayout(new QHBoxLayout);
    layout->addWidget(progressPanel_);
    layout->addStretch();

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton* print = core::AddButton(bar, this, QStringLiteral("&Imprimir"), QStringLiteral("btnImprimir"));
    // The Imprimir button has no click handler of its own. It opens a menu that picks dot-matrix
    // or laser output.
    auto* menu = new QMenu(print);
    menu->addAction(QStringLiteral("&Matricial"), this, &TfrmReciboHoraExtra::imprimirMatricial);
    menu->addAction(QStringLiteral("&Laser"), this, &TfrmReciboHoraExtra::imprimirLaser);
    print->setMenu(menu);
    QPushButton* fechar = core::AddButton(bar, this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    // An employee code chosen in the picker is appended to the list. If the picker returns no
    // code, the field is left as it is.
    connect(pickEmployee, &QPushButton::clicked, this, [this] {
        if (const auto code = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
            funcionarios_->setText(core::TPesquisas::appendCode(funcionarios_->text(), QString::number(*code)));
    });
    connect(pickFunction, &QPushButton::clicked, this, [this] {
        // Functions and departments are picked from the same code table under keys "03" and "02".
        // PickTableCode receives the current text and its result replaces the field.
        funcoes_->setText(core::TPesquisas::PickTableCode(dm_.connection(), funcoes_->text(), QStringLiteral("Funções"),
                                                          QStringLiteral("03"), this));
    });
    connect(pickDepartment, &QPushButton::clicked, this, [this] {
        departamentos_->setText(core::TPesquisas::PickTableCode(dm_.connection(), departamentos_->text(),
                                                                QStringLiteral("Departamentos"), QStringLiteral("02"), this));
    });
    // Showing the value always hides the previous balance. The box is checked and locked while
    // "Exibir Valor" is on, and unlocked, but left checked, when it is turned off.
    connect(valor_, &QCheckBox::toggled, this, [this](bool on) {
        semAnterior_->setChecked(on);
        semAnterior_->setEnabled(!on);
    });
    // The "a receber" and "a pagar" options exclude each other. Ticking one clears and disables
    // the other, and unticking it enables the other again.
    connect(aReceber_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            aPagar_->setChecked(false);
        aPagar_->setEnabled(!on);
    });
    connect(aPagar_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            aReceber_->setChecked(false);
        aReceber_->setEnabled(!on);
    });
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });
    resize(620, 460);
}

TFiltrosReciboHoraExtra TfrmReciboHoraExtra::filters() const
{
    TFiltrosReciboHoraExtra f;
    f.employees = funcionarios_->text();
    // Index 1 of each combo means "except" for the matching code list. The same rule applies to
    // the function and department combos below.
    f.exceptEmployees = filtroFunc_->currentIndex() == 1;
    f.functions = funcoes_->text();
    f.exceptFunctions = filtroFuncoes_->currentIndex() == 1;
    f.departments = departamentos_->text();
    f.exceptDepartments = filtroDeptos_->currentIndex() == 1;
    // A blank or partly typed masked date is passed through parseDate unchanged. Rejecting it is
    // left to the data module.
    f.start = core::BrFormat::parseDate(dataIni_->text());
    f.end = core::BrFormat::parseDate(dataFim_->text());
    f.open = emAberto_->isChecked();
    f.paid = pagos_->isChecked();
    // Index 1 of the report kind is "Sintético".
    f.synthetic = tipo_->currentIndex() == 1;
    f.onlyActive = ativos_->isChecked();
    f.hidePrevious = semAnterior_->isChecked();
    f.showPercentage = percentual_->isChecked();
    f.onlyToReceive = aReceber_->isChecked();
    f.showValue = valor_->isChecked();
    f.onlyToPay = aPagar_->isChecked();
    return f;
}

// Returns true with the statements filled, or false after an error dialog. A RuleError moves focus
// to the field it names: DATAINI or DATAFIM go to the matching date field, and any other field
// goes to the employee list.
bool TfrmReciboHoraExtra::read(QList<ReceiptStatement>& statements)
{
    try {
        statements = data_.ReadReceipts(filters());
        return true;
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Error(e.text(), this);
        if (e.field() == QLatin1String("DATAINI"))
            dataIni_->setFocus();
        else if (e.field() == QLatin1String("DATAFIM"))
            dataFim_->setFocus();
        else
            funcionarios_->setFocus();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
    return false;
}

void TfrmReciboHoraExtra::imprimirMatricial()
{
    QList<ReceiptStatement> statements;
    // The progress indicator is created before reading, so it is on the panel while both the read
    // and the printing run, and it is destroyed when this method returns.
    core::TProgresso progress(progressPanel_);
    if (!read(statements))
        return;
    try {
        // With no output set, the printer runs in preview mode. With an output set through
        // setPrintOutput(), the preview is skipped and text goes to that output.
        printer_.setPreview(!output_);
        printer_.setOutput(output_);
        // filters() is read a second time here. The raw date texts are passed as well, for
        // printing as the user typed them.
        data_.PrintReceipts(printer_, filters(), statements, dataIni_->text(), dataFim_->text());
        progress.finish();
        printer_.close();
    } catch (const textprinter::TextPrinterError& e) {
        // Abort is called only on an open printer, so an error raised before the printer opens
        // does not abort twice.
        if (printer_.isOpen())
            printer_.abort();
        core::Dialogs::ShowError(e.message(), this);
    } catch (const fb::Error& e) {
        if (printer_.isOpen())
            printer_.abort();
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmReciboHoraExtra::imprimirLaser()
{
    QList<ReceiptStatement> statements;
    if (!read(statements))
        return;
    try {
        // records must stay alive until Print() returns, because the report and the nested-list
        // lambda hold raw pointers into it.
        const auto records = data_.ReceiptRecordSets(statements);
        reports::TdmFastReport report(dm_, reportUi_, this);
        report.setDataSet(&records->statements);
        report.setTitle(windowTitle());
        // The screen key includes the report kind, for example kReceiptKey + "_1" for "Sintético",
        // so each kind gets its own key.
        report.setScreenKey(TdmRelHoraExtra::kReceiptKey + QStringLiteral("_") + QString::number(tipo_->currentIndex()));
        report.addVariable(QStringLiteral("DATA_INICIAL"), dataIni_->text());
        report.addVariable(QStringLiteral("DATA_FINAL"), dataFim_->text());
        const auto* source = records.get();
        // For master row n the report gets entries[n]. A negative or out-of-range row gives
        // nullptr instead of indexing past the vector.
        report.addNestedList(TdmRelHoraExtra::kEntriesList, [source](int row) -> const core::RecordSet* {
            return row >= 0 && size_t(row) < source->entries.size() ? source->entries[size_t(row)].get() : nullptr;
        });
        report.Print();
    } catch (const std::exception& e) {
        // Rule errors are already handled in read(), so one handler covers everything else. An
        // fb::Error shows its own message, and any other exception shows what().
        const auto* fbError = dynamic_cast<const fb::Error*>(&e);
        core::Dialogs::ShowError(fbError ? fbError->message() : QString::fromUtf8(e.what()), this);
    }
}

}  // namespace overtime
