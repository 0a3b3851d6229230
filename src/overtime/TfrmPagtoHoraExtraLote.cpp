/*
 * Builds and drives the batch overtime payment window. The user filters open balances by period,
 * employee list and active status, ticks grid rows, then pays them with a date and can also write
 * entries into the payroll sheet of a competence and order. rows_ holds the result of
 * data_.SearchBalances, and each grid row's tick item stores its index into rows_ under kRowIndex,
 * so sorting the grid keeps the link. setListState switches between filter mode and list mode:
 * pesquisar enters list mode and desistir returns to filter mode. While registration is on, a row
 * can be ticked only if its employee has a sheet.
 */
#include "overtime/TfrmPagtoHoraExtraLote.h"

#include "calculation/HourText.h"
#include "core/BrFormat.h"
#include "core/CalcError.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "core/Widgets.h"
#include "employees/TfrmPesqFuncionario.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace overtime {

namespace {

// Custom role on the column 0 item holding that row's index into rows_; rowAt and rows() read it
// back because the view's sorting reorders model rows.
constexpr int kRowIndex = Qt::UserRole + 1;
// Shared by registrarChanged and gerarPagtos, the two places that untick rows in bulk.
const QString kNoSheetUnticked =
    QStringLiteral("Os lançamentos selecionados com funcionário sem folha de pagamento foram desmarcados.");

// Masked eight-digit entry with the slashes fixed and '_' shown for blank digits; the text is
// later read with BrFormat::parseDate.
QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(QStringLiteral("00/00/0000;_"));
    return e;
}

}  // namespace

TfrmPagtoHoraExtraLote::TfrmPagtoHoraExtraLote(core::TdmPrinc& dm, calculation::TFuncoes& funcoes, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm, funcoes)
{
    setWindowTitle(QStringLiteral("Pagamento de Horas Extras em Lote"));
    setObjectName(QStringLiteral("frmPagtoHoraExtraLote"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    dataIni_ = dateEdit(this, QStringLiteral("edtDataInicial"));
    dataFim_ = dateEdit(this, QStringLiteral("edtDataFinal"));
    funcionarios_ = new QLineEdit(this);
    funcionarios_->setObjectName(QStringLiteral("edtFuncionarios"));
    filtro_ = new QComboBox(this);
    filtro_->setObjectName(QStringLiteral("cbFuncionarios"));
    filtro_->addItems({QStringLiteral("Apenas"), QStringLiteral("Exceto")});
    core::TfrmBase::markDateField(filtro_);
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("btnFuncionarios"));
    pick->setAutoDefault(false);
    auto* status = new QGroupBox(QStringLiteral("Funcionários"), this);
    auto* statusLayout = new QHBoxLayout(status);
    todos_ = new QRadioButton(QStringLiteral("Todos"), status);
    todos_->setObjectName(QStringLiteral("rbTodos"));
    todos_->setChecked(true);
    ativos_ = new QRadioButton(QStringLiteral("Ativos"), status);
    ativos_->setObjectName(QStringLiteral("rbAtivos"));
    inativos_ = new QRadioButton(QStringLiteral("Inativos"), status);
    inativos_->setObjectName(QStringLiteral("rbInativos"));
    statusLayout->addWidget(todos_);
    statusLayout->addWidget(ativos_);
    statusLayout->addWidget(inativos_);
    auto* search = new QPushButton(QStringLiteral("Pesquisar"), this);
    search->setObjectName(QStringLiteral("btnPesquisar"));
    search->setAutoDefault(false);
    buttons_ << search;
    top->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this), 0, 0);
    top->addWidget(dataIni_, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Final:"), this), 0, 2);
    top->addWidget(dataFim_, 0, 3);
    top->addWidget(status, 0, 4, 2, 1);
    top->addWidget(new QLabel(QStringLiteral("Funcionários:"), this), 1, 0);
    top->addWidget(filtro_, 1, 1);
    top->addWidget(funcionarios_, 1, 2);
    top->addWidget(pick, 1, 3);
    top->addWidget(search, 1, 5);
    layout->addLayout(top);

    marcarTodos_ = new QCheckBox(this);
    marcarTodos_->setObjectName(QStringLiteral("chkMarcarTodos"));
    layout->addWidget(marcarTodos_);
    model_ = new QStandardItemModel(0, 5, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("  ."), QStringLiteral("Código"),
                                       QStringLiteral("Nome do Funcionário"), QStringLiteral("Percentual"),
                                       QStringLiteral("Saldo")});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdSaldos"));
    grid_->setModel(model_);
    grid_->setSortingEnabled(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* bottom = new QGridLayout;
    dataPagto_ = dateEdit(this, QStringLiteral("edtDataPagto"));
    registrar_ = new QCheckBox(QStringLiteral("Registrar lançamento(s) na folha"), this);
    registrar_->setObjectName(QStringLiteral("chkRegistrar"));
    competencia_ = new QLineEdit(this);
    competencia_->setObjectName(QStringLiteral("edtCompetencia"));
    competencia_->setInputMask(QStringLiteral("00/0000;_"));
    ordem_ = new QComboBox(this);
    ordem_->setObjectName(QStringLiteral("cbOrdem"));
    // Blank first entry with empty data: index 0 stands for no order, and registrarChanged(false)
    // resets to it.
    ordem_->addItem(QString(), QString());
    tipoCodigo_ = new QLineEdit(this);
    tipoCodigo_->setObjectName(QStringLiteral("edtTipoLancamento"));
    // Only digits from 0 to 999999 are accepted, so payment() reads the type code with toInt and
    // gets 0 when the field is empty.
    tipoCodigo_->setValidator(new QIntValidator(0, 999999, tipoCodigo_));
    tipoNome_ = new QComboBox(this);
    tipoNome_->setObjectName(QStringLiteral("cbTipoLancamento"));
    // Blank first entry with data 0; the tipoCodigo_ handler falls back to it when the typed code
    // matches no type.
    tipoNome_->addItem(QString(), 0);
    for (QComboBox* c : {ordem_, tipoNome_})
        core::TfrmBase::markDateField(c);
    // A database failure while loading orders or entry types is shown, and the window still opens
    // with only the blank entries in those combos.
    try {
        core::RecordSet& orders = dm.orders();
        // The orders set is shared through TdmPrinc, so it is opened only when no other form has
        // opened it yet.
        if (!orders.isActive())
            dm.openShared(core::SharedSet::Orders);
        for (int row = 0; row < orders.rowCount(); ++row) {
            // Column 0 is the order code and column 1 its description; only the code is kept as
            // item data, which payment() and hasSheet send on.
            const QString code = orders.valueAt(row, 0).toString();
            ordem_->addItem(code + QStringLiteral(" - ") + orders.valueAt(row, 1).toString(), code);
        }
        // Each entry type is listed by description, with its integer code as item data for the
        // two-way link with tipoCodigo_.
        for (const auto& r :
             dm.connection().query(QStringLiteral("select CODIGO_TL, DESC_TL from TIPOLANC T order by T.DESC_TL")).rows)
            tipoNome_->addItem(r[1].toString(), int(r[0].toInt()));
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
    bottom->addWidget(new QLabel(QStringLiteral("Data Pagamento:"), this), 0, 0);
    bottom->addWidget(dataPagto_, 0, 1);
    bottom->addWidget(registrar_, 0, 2, 1, 3);
    bottom->addWidget(new QLabel(QStringLiteral("Competencia"), this), 1, 0);
    bottom->addWidget(competencia_, 1, 1);
    bottom->addWidget(ordem_, 1, 2);
    bottom->addWidget(new QLabel(QStringLiteral("Tipo de Lançamento"), this), 1, 3);
    bottom->addWidget(tipoCodigo_, 1, 4);
    bottom->addWidget(tipoNome_, 1, 5);
    layout->addLayout(bottom);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    auto add = [&](const QString& caption, const QString& name) {
        QPushButton* b = core::AddButton(bar, this, caption, name);
        buttons_ << b;
        return b;
    };
    QPushButton* payButton = add(QStringLiteral("Gerar Pagtos"), QStringLiteral("btnGerar"));
    QPushButton* back = add(QStringLiteral("Desistir"), QStringLiteral("btnDesistir"));
    QPushButton* fechar = add(QStringLiteral("Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    // The chosen employee code is appended to whatever list is already typed; cancelling the
    // picker leaves the text unchanged.
    connect(pick, &QPushButton::clicked, this, [this] {
        if (const auto code = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
            funcionarios_->setText(core::TPesquisas::appendCode(funcionarios_->text(), QString::number(*code)));
    });
    connect(search, &QPushButton::clicked, this, &TfrmPagtoHoraExtraLote::pesquisar);
    connect(payButton, &QPushButton::clicked, this, &TfrmPagtoHoraExtraLote::gerarPagtos);
    connect(back, &QPushButton::clicked, this, &TfrmPagtoHoraExtraLote::desistir);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });
    // Only clicks in the tick column change ticks; clicks elsewhere just select the row.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0)
            toggle(index.row());
    });
    connect(marcarTodos_, &QCheckBox::clicked, this, &TfrmPagtoHoraExtraLote::setAllTicked);
    connect(registrar_, &QCheckBox::clicked, this, &TfrmPagtoHoraExtraLote::registrarChanged);
    // Typing a code selects the matching type, and an unknown code selects the blank entry.
    // Example: clearing the field gives toInt 0, and findData(0) finds the blank item at index 0.
    connect(tipoCodigo_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int index = tipoNome_->findData(text.toInt());
        tipoNome_->setCurrentIndex(index < 0 ? 0 : index);
    });
    // activated fires only on a user choice, not on the setCurrentIndex above, so the two handlers
    // do not call each other in a loop. Choosing the blank entry (code 0) clears the code field.
    connect(tipoNome_, &QComboBox::activated, this, [this](int index) {
        const int code = tipoNome_->itemData(index).toInt();
        tipoCodigo_->setText(code > 0 ? QString::number(code) : QString());
    });

    // fechar is also a filter control, but setListState re-enables it, so it stays usable in both
    // modes.
    filterControls_ = {dataIni_, dataFim_, funcionarios_, filtro_, pick, todos_, ativos_, inativos_, search, fechar};
    listControls_ = {grid_, marcarTodos_, payButton, back, dataPagto_, registrar_};
    // The window opens in filter mode with an empty grid.
    setListState(false);
    resize(820, 600);
}

// Linear search over the bar and search buttons by visible caption; returns nullptr when no
// caption matches. setListState relies on "Fechar" being found.
QPushButton* TfrmPagtoHoraExtraLote::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// In list mode the grid and payment controls are enabled and the filters are disabled; filter mode
// is the reverse. The four registration fields stay disabled unless the form is in list mode and
// registrar_ is checked.
void TfrmPagtoHoraExtraLote::setListState(bool list)
{
    for (QWidget* w : filterControls_)
        w->setEnabled(!list);
    for (QWidget* w : listControls_)
        w->setEnabled(list);
    button(QStringLiteral("Fechar"))->setEnabled(true);
    if (!list || !registrar_->isChecked())
        for (QWidget* w : std::initializer_list<QWidget*>{competencia_, ordem_, tipoCodigo_, tipoNome_})
            w->setEnabled(false);
}

// Returns a reference into rows_, which stays valid until rows_ is replaced by the next search or
// cleared by desistir.
BalanceRow& TfrmPagtoHoraExtraLote::rowAt(int gridRow) { return rows_[model_->item(gridRow, 0)->data(kRowIndex).toInt()]; }

// Sorting is switched off while appending so rows are not re-sorted on every insert. The indicator
// is then cleared, so the fresh grid shows rows_ order with no column marked as sorted.
void TfrmPagtoHoraExtraLote::fillGrid()
{
    filling_ = true;
    grid_->setSortingEnabled(false);
    model_->removeRows(0, model_->rowCount());
    for (int i = 0; i < rows_.size(); ++i) {
        const BalanceRow& b = rows_[i];
        auto* tick = new QStandardItem;
        // The tick starts from the row's selected flag as returned by the search.
        tick->setData(b.selected ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        tick->setData(i, kRowIndex);
        auto* code = new QStandardItem;
        code->setData(b.employee, Qt::DisplayRole);
        auto* percentage = new QStandardItem;
        percentage->setData(b.percentage, Qt::DisplayRole);
        auto* balance = new QStandardItem(calculation::SecondsToText(b.balance));
        balance->setTextAlignment(Qt::AlignCenter);
        model_->appendRow({tick, code, new QStandardItem(b.name), percentage, balance});
    }
    grid_->setSortingEnabled(true);
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    filling_ = false;
}

// Copies rows in the grid's current, possibly sorted, order, taking selected from each tick
// instead of the flag stored in rows_.
QList<BalanceRow> TfrmPagtoHoraExtraLote::rows() const
{
    QList<BalanceRow> out;
    for (int row = 0; row < model_->rowCount(); ++row) {
        BalanceRow b = rows_[model_->item(row, 0)->data(kRowIndex).toInt()];
        b.selected = model_->item(row, 0)->checkState() == Qt::Checked;
        out << b;
    }
    return out;
}

// The order is the combo's data, so the blank entry gives an empty code. An empty type field gives
// entryType 0.
TRegPagtoLote TfrmPagtoHoraExtraLote::payment() const
{
    TRegPagtoLote p;
    p.payDate = core::BrFormat::parseDate(dataPagto_->text());
    p.registerLine = registrar_->isChecked();
    p.competence = competencia_->text();
    p.order = ordem_->currentData().toString();
    p.entryType = tipoCodigo_->text().toInt();
    return p;
}

void TfrmPagtoHoraExtraLote::pesquisar()
{
    TFiltrosPagtoLote f;
    f.start = core::BrFormat::parseDate(dataIni_->text());
    f.end = core::BrFormat::parseDate(dataFim_->text());
    f.employees = funcionarios_->text();
    f.exceptEmployees = filtro_->currentIndex() == 1;
    f.status = ativos_->isChecked()     ? TFiltrosPagtoLote::Status::Active
               : inativos_->isChecked() ? TFiltrosPagtoLote::Status::Inactive
                                        : TFiltrosPagtoLote::Status::All;
    try {
        rows_ = data_.SearchBalances(f);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        funcionarios_->setFocus();
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    fillGrid();
    // setChecked does not emit clicked, so registrarChanged does not run here; setListState then
    // keeps the registration fields disabled because the box is unchecked.
    registrar_->setChecked(false);
    marcarTodos_->setChecked(false);
    setListState(true);
}

// Looks up the sheet of the row's employee for the competence text and order code currently
// entered. It may throw fb::Error, which every caller catches.
bool TfrmPagtoHoraExtraLote::hasSheet(const BalanceRow& row)
{
    return data_.SheetOf(row.employee, competencia_->text(), ordem_->currentData().toString()).has_value();
}

// Unticking is always allowed. Ticking needs a sheet for the employee only while registration is
// on. rowAt is used because the grid row may have been moved by sorting.
void TfrmPagtoHoraExtraLote::toggle(int row)
{
    QStandardItem* item = model_->item(row, 0);
    if (item->checkState() == Qt::Checked) {
        item->setCheckState(Qt::Unchecked);
        return;
    }
    if (registrar_->isChecked()) {
        try {
            const BalanceRow& b = rowAt(row);
            if (!hasSheet(b)) {
                core::Dialogs::Warning(QStringLiteral("Não foi encontrada nenhuma folha de pagamento para o "
                                                      "funcionário: %1 - %2")
                                           .arg(b.employee)
                                           .arg(b.name),
                                       this);
                return;
            }
        } catch (const fb::Error& e) {
            core::Dialogs::ShowError(e.message(), this);
            return;
        }
    }
    item->setCheckState(Qt::Checked);
}

// Also called directly, so it sets the checkbox itself to keep it matching. If a lookup fails
// midway, rows before the failing one keep their new state.
void TfrmPagtoHoraExtraLote::setAllTicked(bool ticked)
{
    marcarTodos_->setChecked(ticked);
    try {
        for (int row = 0; row < model_->rowCount(); ++row) {
            // With registration on, rows whose employee has no sheet stay unticked even when
            // ticking all.
            const bool on = ticked && (!registrar_->isChecked() || hasSheet(rowAt(row)));
            model_->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

// Database errors from hasSheet reach the caller, and rows already unticked stay unticked.
bool TfrmPagtoHoraExtraLote::untickWithoutSheet()
{
    bool any = false;
    for (int row = 0; row < model_->rowCount(); ++row) {
        QStandardItem* item = model_->item(row, 0);
        if (item->checkState() == Qt::Checked && !hasSheet(rowAt(row))) {
            item->setCheckState(Qt::Unchecked);
            any = true;
        }
    }
    return any;
}

// Runs on a click and from desistir. Turning registration off clears competence, order and type
// code; clearing the code also resets the type combo through its textChanged handler. Turning it
// on checks the rows already ticked.
void TfrmPagtoHoraExtraLote::registrarChanged(bool on)
{
    registrar_->setChecked(on);
    for (QWidget* w : std::initializer_list<QWidget*>{competencia_, ordem_, tipoCodigo_, tipoNome_})
        w->setEnabled(on);
    if (!on) {
        competencia_->clear();
        ordem_->setCurrentIndex(0);
        tipoCodigo_->clear();
        return;
    }
    try {
        if (untickWithoutSheet())
            core::Dialogs::Warning(kNoSheetUnticked, this);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

// Empties the list, drops registration and its fields, and returns to filter mode.
void TfrmPagtoHoraExtraLote::desistir()
{
    rows_.clear();
    model_->removeRows(0, model_->rowCount());
    registrarChanged(false);
    setListState(false);
}

// Validation runs on the ticks exactly as the user left them. Rule errors keep the list and move
// focus to the field named by the error. Database or calculation errors, conflicts and success all
// end with desistir, so a new search is needed afterwards.
void TfrmPagtoHoraExtraLote::gerarPagtos()
{
    const TRegPagtoLote p = payment();
    try {
        data_.CheckPayment(rows(), p);
        // Unticking happens after CheckPayment, so competence and order have already passed
        // validation before the sheets are looked up.
        if (p.registerLine && untickWithoutSheet())
            core::Dialogs::Warning(kNoSheetUnticked, this);
        // Re-read after unticking, so rows without a sheet reach PayBalances with selected false.
        const QList<BalanceRow> list = rows();
        if (std::none_of(list.begin(), list.end(), [](const BalanceRow& b) { return b.selected; })) {
            core::Dialogs::Warning(QStringLiteral("É necessário selecionar pelo menos um registro para gravar o "
                                                  "pagamento."),
                                   this);
            return;
        }
        if (!core::Dialogs::Confirm(QStringLiteral("Deseja registrar o pagamento das horas extras selecionadas?"), this,
                                    true))
            return;
        // The whole grid is passed in display order, unticked rows included, each carrying its
        // selected flag.
        data_.PayBalances(list, p);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        if (e.field() == QLatin1String("DATAPAGTO"))
            dataPagto_->setFocus();
        else if (e.field() == QLatin1String("COMPETENCIA"))
            competencia_->setFocus();
        else if (e.field() == QLatin1String("ORDEM"))
            ordem_->setFocus();
        else if (e.field() == QLatin1String("TIPOLANC"))
            tipoCodigo_->setFocus();
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        desistir();
        return;
    } catch (const core::CalcError& e) {
        core::Dialogs::ShowError(e.message(), this);
        desistir();
        return;
    }
    // Balances that were changed or paid by another station since the search are not paid; their
    // descriptions come from data_.conflicts().
    if (!data_.conflicts().isEmpty()) {
        core::Dialogs::Warning(QStringLiteral("Os saldos abaixo foram alterados ou pagos por outra estação e não foram "
                                              "pagos; pesquise novamente:\n")
                                   + data_.conflicts().join(u'\n'),
                               this);
        desistir();
        return;
    }
    core::Dialogs::Information(QStringLiteral("Pagamento/Registro efetuado com sucesso."), this);
    desistir();
}

}  // namespace overtime
