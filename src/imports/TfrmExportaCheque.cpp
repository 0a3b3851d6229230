/*
 * Builds the cheque-export window and runs it in two states: the filter controls are enabled while
 * listing_ is false, and the list and its commands while it is true. pesquisar takes a snapshot
 * with filters(), runs data_.Search and, only on success, stores the snapshot in searched_ and
 * fills ChequeListModel. gerar passes searched_ and the model's rows to data_.Export, so the
 * export uses the filters the list was built from. A successful export ends in cancelar, which
 * empties the list and returns to the filters.
 */
#include "imports/TfrmExportaCheque.h"

#include "core/TickColumn.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "core/Widgets.h"
#include "employees/TfrmPesqFuncionario.h"
#include "imports/ChequeFile.h"
#include "imports/ChequeListModel.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace imports {

namespace {

// The busy pointer while the list is read or the files written.
struct BusyCursor {
    // The destructor runs when the try block ends, normally or by an exception, so the dialogs in
    // the catch blocks show the normal pointer.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfrmExportaCheque::TfrmExportaCheque(core::TdmPrinc& dm, const QString& programFolder, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm, programFolder)
{
    setWindowTitle(QStringLiteral("Exportar Folha de Pagamento para Imprimir Cheques"));
    setObjectName(QStringLiteral("frmExportaCheque"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);

    competencia_ = new QLineEdit(this);
    competencia_->setObjectName(QStringLiteral("edtCompetencia"));
    competencia_->setInputMask(QStringLiteral("99/9999;_"));
    competencia_->setMaximumWidth(90);
    ordem_ = new QComboBox(this);
    ordem_->setObjectName(QStringLiteral("cbOrdem"));
    // An empty first entry, whose data is an empty string, stands for no order chosen; filters()
    // passes that empty code on.
    ordem_->addItem(QString(), QString());
    core::RecordSet& orders = dm.orders();
    // The orders are a shared set of dm. It is opened only when it is not already active and is
    // then read as code in column 0 and description in column 1.
    if (!orders.isActive())
        dm.openShared(core::SharedSet::Orders);
    for (int row = 0; row < orders.rowCount(); ++row) {
        const QString code = orders.valueAt(row, 0).toString();
        // Each entry shows the code and the description joined by a dash and keeps the bare code
        // as its data.
        ordem_->addItem(QStringLiteral("%1 - %2").arg(code, orders.valueAt(row, 1).toString()), code);
    }
    auto* compLabel = new QLabel(QStringLiteral("Co&mpetencia"), this);
    compLabel->setBuddy(competencia_);
    auto* orderLabel = new QLabel(QStringLiteral("&Ordem"), this);
    orderLabel->setBuddy(ordem_);

    empChoice_ = new QComboBox(this);
    empChoice_->setObjectName(QStringLiteral("cbFuncionarios"));
    // The entry order matters: filters() treats index 1 as "Exceto Funcionários" and any other
    // index as "Apenas Funcionários".
    empChoice_->addItems({QStringLiteral("Apenas Funcionários"), QStringLiteral("Exceto Funcionários")});
    employees_ = new QLineEdit(this);
    employees_->setObjectName(QStringLiteral("edtFuncionarios"));
    auto* pickEmployee = new QPushButton(QStringLiteral("..."), this);
    pickEmployee->setObjectName(QStringLiteral("btnFuncionarios"));
    pickEmployee->setAutoDefault(false);
    byCode_ = new QCheckBox(QStringLiteral("Ordenar pelo &Código do Funcionário"), this);
    byCode_->setObjectName(QStringLiteral("chkOrdenarCodigo"));
    auto* pesquisarButton = new QPushButton(QStringLiteral("&Pesquisar"), this);
    pesquisarButton->setObjectName(QStringLiteral("btnPesquisar"));
    pesquisarButton->setAutoDefault(false);

    top->addWidget(compLabel, 0, 0);
    top->addWidget(competencia_, 0, 1);
    top->addWidget(orderLabel, 0, 2);
    top->addWidget(ordem_, 0, 3);
    top->addWidget(empChoice_, 1, 0, 1, 2);
    top->addWidget(employees_, 1, 2, 1, 2);
    top->addWidget(pickEmployee, 1, 4);
    top->addWidget(byCode_, 2, 0, 1, 4);
    top->addWidget(pesquisarButton, 2, 4);
    top->setColumnStretch(3, 1);

    model_ = new ChequeListModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdCheques"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tick column fits its contents and the name column takes the spare width; the other
    // columns are fitted to sample texts.
    grid_->horizontalHeader()->setSectionResizeMode(ChequeListModel::Selec, QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setSectionResizeMode(ChequeListModel::Nome, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    core::FitColumns(grid_, {{ChequeListModel::Competencia, QStringLiteral("99/9999")},
                             {ChequeListModel::Ordem, QStringLiteral("Ordem")},
                             {ChequeListModel::Valor, QStringLiteral("999.999,99")}});
    // The frame sizes a working window by its hint: room for the list.
    grid_->setMinimumSize(640, 300);
    layout->addWidget(grid_, 1);

    auto* bar = new QHBoxLayout;
    QPushButton* gerarButton = core::AddButton(bar, this, QStringLiteral("&Gerar"), QStringLiteral("btnGerar"));
    QPushButton* cancelarButton =
        core::AddButton(bar, this, QStringLiteral("C&ancelar"), QStringLiteral("btnCancelar"));
    QPushButton* marcar = core::AddButton(bar, this, QStringLiteral("Marcar &Todos"), QStringLiteral("btnMarcar"));
    QPushButton* desmarcar = core::AddButton(bar, this, QStringLiteral("&Desm. Todos"), QStringLiteral("btnDesmarcar"));
    bar->addStretch();
    QPushButton* fechar = core::AddButton(bar, this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    connect(pickEmployee, &QPushButton::clicked, this, [this] {
        // A cancelled pick returns no code and leaves the field as typed; a chosen code is
        // appended to the codes already there.
        if (const auto code = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
            employees_->setText(core::TPesquisas::appendCode(employees_->text(), QString::number(*code)));
    });
    connect(pesquisarButton, &QPushButton::clicked, this, &TfrmExportaCheque::pesquisar);
    connect(gerarButton, &QPushButton::clicked, this, &TfrmExportaCheque::gerar);
    connect(cancelarButton, &QPushButton::clicked, this, &TfrmExportaCheque::cancelar);
    // Both buttons act on every row through the model and can be used only in the list state.
    connect(marcar, &QPushButton::clicked, this, [this] { model_->setAllSelected(true); });
    connect(desmarcar, &QPushButton::clicked, this, [this] { model_->setAllSelected(false); });
    new core::TickColumn(grid_, ChequeListModel::Selec, [this](int row) { model_->toggle(row); });
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });

    // Fechar is in filterControls_, so it cannot close the window while a list is shown; Cancelar,
    // or a Gerar that succeeds, must end the list first.
    filterControls_ << compLabel << competencia_ << orderLabel << ordem_ << empChoice_ << employees_ << pickEmployee
                    << byCode_ << pesquisarButton << fechar;
    listControls_ << grid_ << gerarButton << cancelarButton << marcar << desmarcar;
    setListState(false);
}

// Finds any QPushButton child by objectName, such as "btnGerar", and returns nullptr when there is
// none.
QPushButton* TfrmExportaCheque::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

TFiltrosExportaCheque TfrmExportaCheque::filters() const
{
    TFiltrosExportaCheque f;
    // Reads the fields as they are now; pesquisar takes this snapshot before it searches.
    f.competence = competencia_->text();
    f.order = ordem_->currentData().toString();
    f.employees = employees_->text();
    f.exceptEmployees = empChoice_->currentIndex() == 1;
    f.orderByCode = byCode_->isChecked();
    return f;
}

void TfrmExportaCheque::setListState(bool list)
{
    listing_ = list;
    for (QWidget* w : filterControls_)
        w->setEnabled(!list);
    for (QWidget* w : listControls_)
        w->setEnabled(list);
}

void TfrmExportaCheque::focusField(const QString& field)
{
    // A RuleError field that matches no control leaves the focus unchanged.
    if (field == QLatin1String("COMPETENCIA"))
        competencia_->setFocus();
    else if (field == QLatin1String("ORDEM"))
        ordem_->setFocus();
    else if (field == QLatin1String("FUNCIONARIOS"))
        employees_->setFocus();
}

void TfrmExportaCheque::pesquisar()
{
    // Ignored while a list is shown, so a direct call cannot replace the list that gerar will
    // export.
    if (listing_)
        return;
    const TFiltrosExportaCheque wanted = filters();
    QList<ChequeRow> rows;
    try {
        BusyCursor busy;
        rows = data_.Search(wanted);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        focusField(e.field());
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // searched_ changes only after a successful search, so a failed search leaves it as it was.
    searched_ = wanted;
    model_->setRows(rows);
    setListState(true);
    // An empty result still enters the list state, and Cancelar leaves it.
    grid_->setFocus();
}

void TfrmExportaCheque::gerar()
{
    if (!listing_)
        return;
    ChequeExportResult result;
    try {
        BusyCursor busy;
        // Export gets the filters of the search that built the list, not the fields' current text,
        // together with the model's rows and their ticks.
        result = data_.Export(searched_, model_->rows());
    } catch (const ChequeWriteError& e) {
        // The list stays, so the export can be repeated once the folder is
        // writable; files already written are whole and are simply replaced.
        core::Dialogs::ShowError(e.text(), this);
        return;
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        return;
    }
    // Sheets listed in notPositive are reported, and the window still returns to the filters.
    if (!result.notPositive.isEmpty())
        core::Dialogs::Information(TdmExportaCheque::NotPositiveMessage(result.notPositive), this);
    cancelar();
}

void TfrmExportaCheque::cancelar()
{
    // searched_ is left as it was; the next successful pesquisar replaces it before a new list can
    // be exported.
    model_->setRows({});
    setListState(false);
    competencia_->setFocus();
}

}  // namespace imports
