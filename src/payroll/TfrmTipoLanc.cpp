/*
 * A form that edits entry types in place: a grid reads the records opened by TdmTipoLanc through a
 * RowEditModel, and the buttons insert, save, delete or cancel on those same records. postRow
 * posts the row being edited. It is called by novo and gravar, and the model also calls it as its
 * post check. When a row is refused, the message is shown and the focus goes back to the offending
 * cell. After each operation on the records the model is refreshed, because the grid sees the
 * records only through it.
 */
#include "payroll/TfrmTipoLanc.h"

#include "core/DataGrid.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "payroll/CodeComboDelegate.h"
#include "payroll/RowEditModel.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace payroll {

namespace {

// The record fields behind the grid; kCode is also used to find a saved record again, and
// kDescription is the cell focused on a new row.
const QString kCode = QStringLiteral("CODIGO_TL");
const QString kDescription = QStringLiteral("DESC_TL");
const QString kSide = QStringLiteral("DEBCRED_TL");

}  // namespace

TfrmTipoLanc::TfrmTipoLanc(core::TdmPrinc& dm, QWidget* parent) : core::TfrmBase(parent), types_(dm)
{
    setWindowTitle(QStringLiteral("Tipos de Lançamentos"));
    setObjectName(QStringLiteral("frmTipoLanc"));
    auto* layout = new QVBoxLayout(this);

    // The records must be open before the model is built over them; the three columns map code,
    // description and debit/credit in that order, and the column numbers 0 and 2 used below follow
    // it.
    core::RecordSet& records = types_.OpenEntryTypes();
    model_ = new RowEditModel(records,
                              {{kCode, QStringLiteral("Código"), true},
                               {kDescription, QStringLiteral("Descrição"), true},
                               {kSide, QStringLiteral("Déb. / Créd."), true}},
                              this);
    // Rows the model posts by itself go through the same postRow as the buttons, so a refused rule
    // is reported and located the same way.
    model_->setPostCheck([this] { return postRow(); });
    grid_ = new core::DataGrid(this);
    grid_->setNumericColumns({0});
    grid_->setObjectName(QStringLiteral("grdTipos"));
    grid_->setModel(model_);
    refusal_ = std::make_unique<core::CellRefusal>(this, grid_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    // The debit/credit column can only be set to D or C through a combo.
    grid_->setItemDelegateForColumn(2, new CodeComboDelegate({{QStringLiteral("D"), QStringLiteral("D")},
                                                              {QStringLiteral("C"), QStringLiteral("C")}},
                                                             this));
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* bar = new QHBoxLayout;
    // Each button is made not auto-default, wired to its slot and kept in buttons_ so button() can
    // find it by caption.
    auto add = [&](const QString& caption, const QString& name, void (TfrmTipoLanc::*slot)()) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        bar->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
        buttons_ << button;
    };
    add(QStringLiteral("Novo"), QStringLiteral("btnNovo"), &TfrmTipoLanc::novo);
    add(QStringLiteral("Gravar"), QStringLiteral("btnGravar"), &TfrmTipoLanc::gravar);
    add(QStringLiteral("Excluir"), QStringLiteral("btnExcluir"), &TfrmTipoLanc::excluir);
    add(QStringLiteral("Desistir"), QStringLiteral("btnDesistir"), &TfrmTipoLanc::desistir);
    // Fechar is built apart so it can sit after the stretch at the right end; it still goes into
    // buttons_ for button().
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });
    buttons_ << fechar;
    bar->addStretch();
    bar->addWidget(fechar);
    layout->addLayout(bar);
    resize(560, 420);
}

QPushButton* TfrmTipoLanc::button(const QString& caption) const
{
    // Matches the visible caption exactly, e.g. "Gravar"; null when no button has that text.
    for (QPushButton* b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool TfrmTipoLanc::postRow()
{
    try {
        types_.PostEntryType();
        return true;
    } catch (const RuleError& e) {
        // The row is captured now because the message may be shown later; the cell is then
        // selected only if that same row is still being edited, otherwise the grid stays where the
        // user moved it.
        refusal_->note(e.text(), [this, row = model_->editingRow(), field = e.field()] {
            if (row >= 0 && row == model_->editingRow())
                selectRow(row, field);
        });
        return false;
    }
}

void TfrmTipoLanc::selectRow(int row, const QString& field)
{
    // A field the model has no column for gives a negative column, which is clamped to column 0,
    // the code.
    const int column = std::max(0, model_->columnOf(field));
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->setFocus();
}

void TfrmTipoLanc::reloadAndLocate(const fb::Value& code)
{
    // Reopening replaces the records, so the model is refreshed before the saved code is searched;
    // a null code skips the search.
    core::RecordSet& records = types_.OpenEntryTypes();
    model_->refresh();
    if (!code.isNull() && records.locate(kCode, code))
        selectRow(records.recNo(), kCode);
}

void TfrmTipoLanc::novo()
{
    // Closes a persistent editor left on the current cell before the row is posted.
    grid_->closePersistentEditor(grid_->currentIndex());
    if (!postRow())
        return;
    try {
        types_.NewEntryType();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    model_->refresh();
    // The new row is the one being edited; focus goes to its description rather than its code.
    selectRow(model_->editingRow(), kDescription);
}

void TfrmTipoLanc::gravar()
{
    core::RecordSet& records = types_.records();
    // With nothing pending there is neither a row to post nor a save to run.
    if (!records.hasPendingChanges())
        return;
    if (!postRow())
        return;
    // Read before saving so the same record can be located again once the records are reopened.
    const fb::Value code = records.value(kCode);
    try {
        types_.SaveEntryTypes();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        // After a failed save the model is refreshed to show the records as they stand, without
        // reopening them.
        model_->refresh();
        return;
    }
    reloadAndLocate(code);
}

void TfrmTipoLanc::excluir()
{
    core::RecordSet& records = types_.records();
    // An empty set has nothing to delete unless a new, not yet posted row is being inserted.
    if (records.isEmpty() && records.state() != core::RecordSet::State::Insert)
        return;
    if (!core::Dialogs::Confirm(QStringLiteral("Excluir o tipo ?"), this))
        return;
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    // Outside an insert, any pending edit is cancelled and the records move to the grid's current
    // row so that row is the one deleted; during an insert the new row itself is deleted.
    if (records.state() != core::RecordSet::State::Insert && row >= 0 && row < records.rowCount()) {
        records.cancel();
        records.moveTo(row);
    }
    try {
        types_.DeleteEntryType();
    } catch (const RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
    model_->refresh();
}

void TfrmTipoLanc::desistir()
{
    refusal_->drop();  // nothing left to correct
    types_.records().cancel();
    model_->refresh();
}

void TfrmTipoLanc::closeEvent(QCloseEvent* event)
{
    // Unsaved changes need confirmation; declining keeps the form open.
    if (types_.records().hasPendingChanges()
        && !core::Dialogs::Confirm(QStringLiteral("As modificações não foram gravadas. Sair assim mesmo ?"), this)) {
        event->ignore();
        return;
    }
    // Cached changes are discarded so none outlive the form once the user chose to leave.
    types_.records().cancelUpdates();
    event->accept();
}

}  // namespace payroll
