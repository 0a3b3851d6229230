#include "imports/TfrmExclusaoFolha.h"

#include "core/TickColumn.h"
#include "core/Dialogs.h"
#include "core/Widgets.h"
#include "imports/DeletionListModel.h"
#include "imports/PayrollFields.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace imports {

namespace {

// Shown when the model refuses a tick; toggleRow reads that refusal from a false return of
// setSelected.
const QString kRemitted = QStringLiteral("Folha com Remessa de Cobrança gerada não pode ser excluída.");

// The busy pointer while the sheets are deleted.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfrmExclusaoFolha::TfrmExclusaoFolha(core::TdmPrinc& dm, QWidget* parent) : core::TfrmBase(parent), data_(dm)
{
    setWindowTitle(QStringLiteral("Exclusão Folha Pagamento"));
    setObjectName(QStringLiteral("frmExclusaoFolha"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);

    competencia_ = NewCompetenceField(this);
    ordem_ = NewOrderField(dm, this);
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    top->addWidget(label(QStringLiteral("Co&mpetencia"), competencia_), 0, 0);
    top->addWidget(competencia_, 0, 1);
    top->addWidget(label(QStringLiteral("&Ordem"), ordem_), 0, 2);
    top->addWidget(ordem_, 0, 3);
    auto* pesquisarButton = new QPushButton(QStringLiteral("&Pesquisar"), this);
    pesquisarButton->setObjectName(QStringLiteral("btnPesquisar"));
    pesquisarButton->setAutoDefault(false);
    // Pesquisar is kept in buttons_ so that button() finds it by caption, like the bottom-bar
    // buttons.
    buttons_ << pesquisarButton;
    top->addWidget(pesquisarButton, 0, 4);
    top->setColumnStretch(3, 1);

    tickAll_ = new QCheckBox(QStringLiteral("Marcar &Todos"), this);
    tickAll_->setObjectName(QStringLiteral("chkMarcarTodos"));
    layout->addWidget(tickAll_, 0, Qt::AlignLeft);

    model_ = new DeletionListModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdFolhas"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setColumnHidden(DeletionListModel::CodigoFl, true);
    grid_->horizontalHeader()->setSectionResizeMode(DeletionListModel::NomeFunc, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    // The tick column is as wide as its box; a reset of the model gives the
    // header back its default widths.
    auto narrowTick = [this] {
        grid_->setColumnWidth(DeletionListModel::Selec,
                              grid_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid_) + 16);
    };
    narrowTick();
    // Runs narrowTick once now and again on every modelReset of model_.
    connect(model_, &QAbstractItemModel::modelReset, grid_, narrowTick);
    core::FitColumns(grid_, {{DeletionListModel::FuncionarioFl, QStringLiteral("99999")},
                             {DeletionListModel::RemessaFl, QStringLiteral("REM20240301_001.REM")}});
    grid_->setMinimumSize(640, 300);
    layout->addWidget(grid_, 1);

    auto* bar = new QHBoxLayout;
    auto add = [&](const QString& caption, const QString& name) {
        QPushButton* b = core::AddButton(bar, this, caption, name);
        buttons_ << b;
        return b;
    };
    QPushButton* excluir = add(QStringLiteral("&Excluir Selecionados"), QStringLiteral("btnExcluir"));
    excluir->setToolTip(QStringLiteral("Exclui toda a folha de pagamento"));
    QPushButton* desistirButton = add(QStringLiteral("&Desistir"), QStringLiteral("btnDesistir"));
    bar->addStretch();
    QPushButton* fechar = add(QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    connect(pesquisarButton, &QPushButton::clicked, this, &TfrmExclusaoFolha::pesquisar);
    connect(excluir, &QPushButton::clicked, this, &TfrmExclusaoFolha::excluirSelecionados);
    connect(desistirButton, &QPushButton::clicked, this, &TfrmExclusaoFolha::desistir);
    // Fechar is in neither control list, so it stays enabled in both states.
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });
    // Only the operator's click ticks or clears: the screen's own resets of
    // the box leave the rows alone.
    connect(tickAll_, &QCheckBox::clicked, this, [this](bool checked) {
        if (listState_)
            model_->setAllSelected(checked);
    });
    new core::TickColumn(grid_, DeletionListModel::Selec, [this](int row) { toggleRow(row); });

    // Each of these controls is in exactly one list; setListState enables one list and disables
    // the other, and the call below starts the window in the selection state.
    selectionControls_ << competencia_ << ordem_ << pesquisarButton;
    listControls_ << tickAll_ << excluir << desistirButton;
    setListState(false);
}

// Compares each text with its ampersands removed, so "&Excluir Selecionados" matches "Excluir
// Selecionados"; the copy leaves the button's own text alone. Returns nullptr when no button
// matches.
QPushButton* TfrmExclusaoFolha::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (QString(b->text()).remove(u'&') == caption)
            return b;
    return nullptr;
}

void TfrmExclusaoFolha::setListState(bool list)
{
    listState_ = list;
    for (QWidget* w : selectionControls_)
        w->setEnabled(!list);
    for (QWidget* w : listControls_)
        w->setEnabled(list);
}

// Any other field name, including an empty one, leaves the focus where it is.
void TfrmExclusaoFolha::focusField(const QString& field)
{
    if (field == QLatin1String("COMPETENCIA"))
        competencia_->setFocus();
    else if (field == QLatin1String("ORDEM"))
        ordem_->setFocus();
}

void TfrmExclusaoFolha::toggleRow(int row)
{
    // Clicks outside the list state and row numbers outside the model's range are ignored.
    if (!listState_ || row < 0 || row >= model_->rowCount())
        return;
    // Asks for the opposite of the row's current tick; a false return means the model kept the row
    // as it was.
    if (!model_->setSelected(row, !model_->rows()[row].selected))
        core::Dialogs::Error(kRemitted, this);
}

void TfrmExclusaoFolha::pesquisar()
{
    // The selection controls are disabled in the list state, but the method is public, so a direct
    // call is ignored there too.
    if (listState_)
        return;
    QList<DeletionRow> rows;
    try {
        rows = data_.Search(competencia_->text(), ordem_->currentData().toString());
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        focusField(e.field());
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    model_->setRows(rows);
    // setChecked does not emit clicked, so clearing the box here leaves the rows' ticks as the
    // model set them.
    tickAll_->setChecked(false);
    setListState(true);
    grid_->setFocus();
    // The current cell starts on the first row's tick column. An empty result still enters the
    // list state, and Desistir leaves it.
    if (!rows.isEmpty())
        grid_->setCurrentIndex(model_->index(0, DeletionListModel::Selec));
}

void TfrmExclusaoFolha::excluirSelecionados()
{
    if (!listState_)
        return;
    // The whole list, ticked or not, goes to Delete and is filtered afterwards. An empty list
    // skips the confirmation.
    const QList<DeletionRow> rows = model_->rows();
    if (!rows.isEmpty()
        && !core::Dialogs::Confirm(QStringLiteral("Confirma a Exclusão das Folhas de Pagamento Selecionadas?"), this))
        return;
    // After a database error, failed keeps the window in the list state with the remaining rows.
    bool failed = false;
    try {
        BusyCursor busy;
        data_.Delete(rows);
    } catch (const fb::Error& e) {
        // The sheets deleted before the error stay deleted.
        core::Dialogs::ShowError(e.message(), this);
        failed = true;
    }

    // Deleted and vanished sheets leave the list; a sheet sent to the bank
    // meanwhile stays, unticked, with its remittance.
    const QSet<int> deleted(data_.deleted().begin(), data_.deleted().end());
    QHash<int, const SkippedSheet*> skipped;
    for (const SkippedSheet& s : data_.skipped())
        skipped.insert(s.row.sheet, &s);
    QList<DeletionRow> remaining;
    for (const DeletionRow& row : rows) {
        if (deleted.contains(row.sheet))
            continue;
        if (const SkippedSheet* s = skipped.value(row.sheet)) {
            if (s->reason == SkippedSheet::Reason::Vanished)
                continue;
            remaining << s->row;
            remaining.last().selected = false;
            continue;
        }
        remaining << row;
    }
    model_->setRows(remaining);
    // Every skipped sheet is reported, vanished ones included, and this happens even after a
    // database error.
    if (!data_.skipped().isEmpty())
        core::Dialogs::Information(TdmExclusaoFolha::skippedMessage(data_.skipped()), this);
    if (failed) {
        grid_->setFocus();
        return;
    }
    // After a run without error, the window returns to the selection state; the remaining rows
    // stay shown, but their commands are disabled.
    tickAll_->setChecked(false);
    setListState(false);
    competencia_->setFocus();
}

void TfrmExclusaoFolha::desistir()
{
    // This command has no state check: it always empties the list and returns to the selection
    // state.
    model_->setRows({});
    tickAll_->setChecked(false);
    setListState(false);
    competencia_->setFocus();
}

}  // namespace imports
