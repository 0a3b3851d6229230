/*
 * Implements the file-generation window. Filters and bank data choose which sheets Pesquisar loads
 * through TdmGeracaoArquivos::Load into a SheetListModel. The user ticks rows in the grid, and
 * Gerar Arquivo passes the ticked rows with the account, order and debit date to Generate, then
 * prints the returned listing. filterControls_ and listControls_ are enabled in turn by
 * setListState. running_ blocks re-entry and closing while generation runs, and a TProgresso on
 * progressPanel_ advances through the data module's progress callback. A RemittanceError names a
 * field, which focusField maps to the matching input.
 */
#include "bankfiles/TfrmGeracaoArquivos.h"

#include "bankfiles/RemittanceError.h"
#include "bankfiles/SheetListModel.h"
#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TProgresso.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "core/Widgets.h"
#include "employees/TfrmPesqFuncionario.h"
#include "platform/firebird/Error.h"
#include "platform/textprinter/TextOutput.h"
#include "platform/textprinter/TextPrinter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bankfiles {

TfrmGeracaoArquivos::TfrmGeracaoArquivos(core::TdmPrinc& dm, const QString& programFolder, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm, programFolder)
{
    setWindowTitle(QStringLiteral("Geração de Arquivos"));
    setObjectName(QStringLiteral("frmGeracaoArquivos"));
    auto* layout = new QVBoxLayout(this);

    auto* filterBox = new QGroupBox(QStringLiteral("Filtros"), this);
    auto* filters = new QGridLayout(filterBox);
    competencia_ = new QLineEdit(filterBox);
    competencia_->setObjectName(QStringLiteral("edtCompetencia"));
    // An empty masked edit still returns its separator, so filters() strips '/' before testing for
    // an empty competence.
    competencia_->setInputMask(QStringLiteral("99/9999;_"));
    ordem_ = new QComboBox(filterBox);
    ordem_->setObjectName(QStringLiteral("cbOrdem"));
    ordem_->addItem(QString(), QString());
    core::RecordSet& orders = dm.orders();
    // Opens the shared orders set if needed before reading it. The combo is filled only once here:
    // column 0 is the code and column 1 the description.
    if (!orders.isActive())
        dm.openShared(core::SharedSet::Orders);
    for (int row = 0; row < orders.rowCount(); ++row) {
        const QString code = orders.valueAt(row, 0).toString();
        ordem_->addItem(QStringLiteral("%1 - %2").arg(code, orders.valueAt(row, 1).toString()), code);
    }
    auto* compLabel = new QLabel(QStringLiteral("C&ompetencia"), filterBox);
    compLabel->setBuddy(competencia_);
    filters->addWidget(compLabel, 0, 0);
    filters->addWidget(competencia_, 0, 1);
    filters->addWidget(ordem_, 0, 2);
    // Builds one filter row: a combo whose index 0 means "only" and index 1 means "except", a text
    // edit and a "..." button. All three go into filterControls_, and the button is returned so
    // the caller can connect it.
    auto filterRow = [&](int row, const QString& only, const QString& except, const QString& name, QComboBox*& choice,
                         QLineEdit*& text) {
        choice = new QComboBox(filterBox);
        choice->setObjectName(QStringLiteral("cb") + name);
        choice->addItems({only, except});
        // The choice keeps "Apenas ..." when the window is first shown.
        core::TfrmBase::markDateField(choice);
        text = new QLineEdit(filterBox);
        text->setObjectName(QStringLiteral("edt") + name);
        auto* pick = new QPushButton(QStringLiteral("..."), filterBox);
        pick->setObjectName(QStringLiteral("btn") + name);
        pick->setAutoDefault(false);
        filters->addWidget(choice, row, 0);
        filters->addWidget(text, row, 1, 1, 2);
        filters->addWidget(pick, row, 3);
        filterControls_ << choice << text << pick;
        return pick;
    };
    QPushButton* pickEmployee = filterRow(1, QStringLiteral("Apenas Funcionários"), QStringLiteral("Exceto Funcionários"),
                                          QStringLiteral("Funcionarios"), empChoice_, employees_);
    QPushButton* pickBank = filterRow(2, QStringLiteral("Apenas Banco Func."), QStringLiteral("Exceto Banco Func."),
                                      QStringLiteral("Bancos"), bankChoice_, banks_);
    layout->addWidget(filterBox);

    auto* bankBox = new QGroupBox(QStringLiteral("Dados Bancários"), this);
    auto* bankGrid = new QGridLayout(bankBox);
    accountCode_ = new QLineEdit(bankBox);
    accountCode_->setObjectName(QStringLiteral("edtConta"));
    // The upper bound keeps the typed value within int range for the toInt calls.
    accountCode_->setValidator(new QIntValidator(0, 999999999, accountCode_));
    accountCode_->setMaximumWidth(80);
    accountCombo_ = new QComboBox(bankBox);
    accountCombo_->setObjectName(QStringLiteral("cbConta"));
    debitDate_ = new QLineEdit(bankBox);
    debitDate_->setObjectName(QStringLiteral("edtDataDebito"));
    debitDate_->setInputMask(QStringLiteral("99/99/9999;_"));
    core::TfrmBase::markDateField(debitDate_);
    auto* accountLabel = new QLabel(QStringLiteral("Co&nta"), bankBox);
    accountLabel->setBuddy(accountCode_);
    auto* debitLabel = new QLabel(QStringLiteral("Data de &Débito"), bankBox);
    debitLabel->setBuddy(debitDate_);
    bankGrid->addWidget(accountLabel, 0, 0);
    bankGrid->addWidget(accountCode_, 0, 1);
    bankGrid->addWidget(accountCombo_, 0, 2);
    bankGrid->addWidget(debitLabel, 0, 3);
    bankGrid->addWidget(debitDate_, 0, 4);
    layout->addWidget(bankBox);

    auto* pesquisarButton = new QPushButton(QStringLiteral("&Pesquisar"), this);
    pesquisarButton->setObjectName(QStringLiteral("btnPesquisar"));
    pesquisarButton->setAutoDefault(false);
    layout->addWidget(pesquisarButton, 0, Qt::AlignRight);

    model_ = new SheetListModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdFolhas"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(SheetListModel::Nome, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* totals = new QHBoxLayout;
    selectedTotal_ = new QLabel(this);
    selectedTotal_->setObjectName(QStringLiteral("lblTotalSelecionados"));
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("lblTotal"));
    for (QLabel* label : {selectedTotal_, total_}) {
        // Each label is sized to fit "999.999.999,99" plus 8 pixels, so its width does not jump as
        // totals grow.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 8);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    totals->addWidget(new QLabel(QStringLiteral("Valor Total Selecionados"), this));
    totals->addWidget(selectedTotal_);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Valor Total"), this));
    totals->addWidget(total_);
    layout->addLayout(totals);

    progressPanel_ = new QWidget(this);
    progressPanel_->setObjectName(QStringLiteral("pnlProgresso"));
    progressPanel_->setLayout(new QHBoxLayout);
    layout->addWidget(progressPanel_);

    auto* bar = new QHBoxLayout;
    QPushButton* gerar = core::AddButton(bar, this, QStringLiteral("&Gerar Arquivo"), QStringLiteral("btnGerar"));
    QPushButton* cancelarButton = core::AddButton(bar, this, QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"));
    QPushButton* marcar = core::AddButton(bar, this, QStringLiteral("&Marcar Todos"), QStringLiteral("btnMarcar"));
    QPushButton* desmarcar = core::AddButton(bar, this, QStringLiteral("D&esm. Todos"), QStringLiteral("btnDesmarcar"));
    bar->addStretch();
    QPushButton* fechar = core::AddButton(bar, this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    loadAccounts();
    // The typed id selects the matching account: "12" selects the item whose data is 12. Text that
    // is not a number, or an unknown id, resets to the blank item with id 0.
    connect(accountCode_, &QLineEdit::textEdited, this, [this] {
        const int index = accountCombo_->findData(accountCode_->text().toInt());
        accountCombo_->setCurrentIndex(index < 0 ? 0 : index);
    });
    connect(accountCombo_, &QComboBox::activated, this, [this] {
        const int id = accountCombo_->currentData().toInt();
        // Choosing the blank item (id 0) clears the code instead of writing "0".
        accountCode_->setText(id ? QString::number(id) : QString());
    });
    connect(pickEmployee, &QPushButton::clicked, this, [this] {
        // A cancelled search returns no value and leaves the edit alone. A picked code is appended
        // to the codes already typed.
        if (const auto code = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
            employees_->setText(core::TPesquisas::appendCode(employees_->text(), QString::number(*code)));
    });
    connect(pickBank, &QPushButton::clicked, this, [this] {
        // The returned string replaces the whole edit text.
        banks_->setText(core::TPesquisas::PickTableCode(dm_.connection(), banks_->text(), QStringLiteral("Banco"),
                                                        QStringLiteral("09"), this));
    });
    connect(pesquisarButton, &QPushButton::clicked, this, &TfrmGeracaoArquivos::pesquisar);
    connect(gerar, &QPushButton::clicked, this, &TfrmGeracaoArquivos::gerarArquivo);
    connect(cancelarButton, &QPushButton::clicked, this, &TfrmGeracaoArquivos::cancelar);
    connect(marcar, &QPushButton::clicked, this, [this] { model_->setAllSelected(true); });
    connect(desmarcar, &QPushButton::clicked, this, [this] { model_->setAllSelected(false); });
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Only clicks on the Selec column toggle a row's mark. Other columns just move the current
        // cell.
        if (index.column() == SheetListModel::Selec)
            model_->toggle(index.row());
    });
    // The total labels refresh whenever the model reports a change in the ticked rows.
    connect(model_, &SheetListModel::selectionTotalsChanged, this, &TfrmGeracaoArquivos::updateTotals);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });

    // Generate asks through this callback before overwriting an existing file and gets the user's
    // answer back.
    data_.setConfirmOverwrite([this](const QString& path) {
        return core::Dialogs::Confirm(
            QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(QDir::toNativeSeparators(path)), this,
            true);
    });

    // Adding the group boxes disables every child in them, including the filter rows added
    // earlier.
    filterControls_ << filterBox << bankBox << pesquisarButton;
    listControls_ << grid_ << gerar << cancelarButton << marcar << desmarcar;
    // Starts in the filter stage, and updateTotals shows the empty model's totals.
    setListState(false);
    updateTotals();
    resize(860, 620);
}

QPushButton* TfrmGeracaoArquivos::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void TfrmGeracaoArquivos::loadAccounts()
{
    accountCombo_->clear();
    // The blank first item has id 0, matching the account 0 that filters() yields for an empty
    // code.
    accountCombo_->addItem(QString(), 0);
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select c.id_cb, c.descricao_cb, c.local_remessa_cb, BANCO_CB, CONTA_CB, DIGITO_CB from "
                       "conta_banco c where c.empresa_cb = :empresa order by c.descricao_cb"),
        {{QStringLiteral("empresa"), dm_.CurrentCompany}});
    for (const auto& r : rs.rows)
        accountCombo_->addItem(r[1].toString(), int(r[0].toInt()));
}

TFiltrosGeracaoArquivos TfrmGeracaoArquivos::filters() const
{
    TFiltrosGeracaoArquivos f;
    f.competence = competencia_->text();
    // A competence holding only the separator or blanks becomes empty, so Load sees no competence
    // at all.
    if (QString(f.competence).remove(u'/').trimmed().isEmpty())
        f.competence.clear();
    f.order = ordem_->currentData().toString();
    f.employees = employees_->text();
    // An "Exceto ..." choice (index 1) turns the typed list into an exclusion.
    f.exceptEmployees = empChoice_->currentIndex() == 1;
    f.banks = banks_->text();
    f.exceptBanks = bankChoice_->currentIndex() == 1;
    // An empty or non-numeric code gives 0.
    f.account = accountCode_->text().toInt();
    f.debitDate = core::BrFormat::parseDate(debitDate_->text());
    return f;
}

void TfrmGeracaoArquivos::setListState(bool list)
{
    for (QWidget* w : filterControls_)
        w->setEnabled(!list);
    for (QWidget* w : listControls_)
        w->setEnabled(list);
}

void TfrmGeracaoArquivos::focusField(const QString& field)
{
    // Maps the field names carried by RemittanceError to inputs. An unknown name leaves focus
    // where it was.
    if (field == QLatin1String("COMPETENCIA"))
        competencia_->setFocus();
    else if (field == QLatin1String("CONTA"))
        accountCode_->setFocus();
    else if (field == QLatin1String("DATA_DEBITO"))
        debitDate_->setFocus();
    else if (field == QLatin1String("FUNCIONARIOS"))
        employees_->setFocus();
    else if (field == QLatin1String("BANCOS"))
        banks_->setFocus();
}

void TfrmGeracaoArquivos::updateTotals()
{
    // Amounts are kept in cents: 123456 cents becomes the decimal 1234.56 before money formatting.
    selectedTotal_->setText(core::BrFormat::money(fb::Value::decimal(model_->selectedCents(), 2)));
    total_->setText(core::BrFormat::money(fb::Value::decimal(model_->totalCents(), 2)));
}

void TfrmGeracaoArquivos::pesquisar()
{
    try {
        // On either error the window stays in the filter stage. For a RemittanceError the named
        // field also gets focus.
        model_->setRows(data_.Load(filters()));
    } catch (const RemittanceError& e) {
        core::Dialogs::ShowError(e.text(), this);
        focusField(e.field());
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    setListState(true);
    grid_->setFocus();
}

void TfrmGeracaoArquivos::closeEvent(QCloseEvent* event)
{
    // Closing is refused while generation runs, so the window cannot go away during Generate.
    if (running_) {
        event->ignore();
        return;
    }
    event->accept();
}

void TfrmGeracaoArquivos::cancelar()
{
    // Empties the list and goes back to the filter stage without generating anything.
    model_->setRows({});
    setListState(false);
}

void TfrmGeracaoArquivos::gerarArquivo()
{
    if (running_)
        return;
    // The filters are read before any control is disabled. Only the account, order and debit date
    // go to Generate.
    const TFiltrosGeracaoArquivos f = filters();
    running_ = true;
    // Only the list controls need disabling here, because the filter controls are already off in
    // the list stage.
    for (QWidget* w : listControls_)
        w->setEnabled(false);
    bool ok = false;
    {
        core::TProgresso progress(progressPanel_);
        int selected = 0;
        for (const SheetRow& r : model_->rows())
            selected += r.selected ? 1 : 0;
        // The maximum is the number of ticked rows. Each progress callback steps once and ignores
        // its arguments.
        progress.SetMaximum(selected);
        data_.setProgress([&](int, int) { progress.Step(); });
        try {
            lastResult_ = data_.Generate(f.account, f.order, f.debitDate, model_->rows());
            ok = true;
        } catch (const RemittanceError& e) {
            core::Dialogs::ShowError(e.text(), this);
            focusField(e.field());
        }
        // The callback holds progress by reference, so it must be cleared before progress goes out
        // of scope at the end of this block.
        data_.setProgress({});
    }
    running_ = false;
    if (!ok) {
        // On failure the rows and their ticks stay, and the list stage comes back so the user can
        // adjust and retry.
        setListState(true);
        return;
    }
    try {
        textprinter::TextPrinter printer;
        // When listingOutput_ is set, the preview is turned off and the listing goes to that
        // output.
        if (listingOutput_) {
            printer.setPreview(false);
            printer.setOutput(listingOutput_);
        }
        TdmGeracaoArquivos::PrintListing(printer, lastResult_);
    } catch (const textprinter::TextPrinterError& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
    // Runs whether or not printing succeeded. The list is emptied and the filter stage restored.
    model_->setRows({});
    setListState(false);
}

}  // namespace bankfiles
