/*
 * Implements the register screen for termination item types. A single grid shows the type records
 * opened from TdmTipoLancRescisao, and a RegisterButtonBar drives it. TypeGridModel wraps the
 * record set: it colours the code column, shows the stored D/C code as a word and lets only the
 * row being edited take input. Each bar action calls the data module (New, Edit, Save, Delete,
 * Cancel) and then setEditing. setEditing switches the bar between Edit and Browse and refreshes
 * the model, so the editable row follows the record state. Rule errors are shown and move focus to
 * the named field; database errors are shown and leave the state as it was.
 */
#include "termination/TfrmTipoLancRescisao.h"

#include "core/Dialogs.h"
#include "core/RegisterButtonBar.h"
#include "core/TdmPrinc.h"
#include "payroll/CodeComboDelegate.h"
#include "payroll/RowEditModel.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "termination/WorkingWindow.h"

#include <QCloseEvent>
#include <QColor>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace termination {

namespace {

// Field names used both for the model's columns and to find a column again in focusField.
const QString kId = QStringLiteral("ID_TR");
const QString kDescription = QStringLiteral("DESCRICAO_TR");
const QString kSide = QStringLiteral("DEBCRED_TR");

// The types grid: "Codigo" read-only on light yellow, "D/C" shown as
// "Crédito" or "Débito"; only the row being edited can be typed in.
class TypeGridModel : public payroll::RowEditModel {
public:
    // Column order is code, description, side; the code column is the one that cannot be typed in.
    TypeGridModel(core::RecordSet& records, QObject* parent)
        : payroll::RowEditModel(records,
                                {{kId, QStringLiteral("Codigo"), false},
                                 {kDescription, QStringLiteral("Descrição"), true},
                                 {kSide, QStringLiteral("D/C"), true}},
                                parent)
    {
        // Editing stays on its row until it is saved or given up.
        setPostCheck([] { return false; });
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Column 0's background is answered before the base model is asked, so that column always
        // shows the light yellow.
        if (index.column() == 0 && role == Qt::BackgroundRole)
            return QColor(255, 255, 225);
        const QVariant value = payroll::RowEditModel::data(index, role);
        // Only the display text is mapped, so the editor still sees the stored code. For example "
        // c " trims and uppercases to "C" and shows "Crédito"; any other value is shown as stored.
        if (index.column() == 2 && role == Qt::DisplayRole) {
            const QString side = value.toString().trimmed().toUpper();
            return side == QLatin1String("C")   ? QStringLiteral("Crédito")
                   : side == QLatin1String("D") ? QStringLiteral("Débito")
                                                : value;
        }
        return value;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = payroll::RowEditModel::flags(index);
        // Every row other than editingRow() loses editability; when no row is being edited (a
        // negative row), no valid index matches, so nothing can be typed in.
        if (index.row() != editingRow())
            f &= ~Qt::ItemIsEditable;
        return f;
    }
};

}  // namespace

TfrmTipoLancRescisao::TfrmTipoLancRescisao(core::TdmPrinc& dm, QWidget* parent) : core::TfrmBase(parent), types_(dm)
{
    setWindowTitle(QStringLiteral("Cadastro de Tipo de Lançamento da Rescisão"));
    setObjectName(QStringLiteral("frmTipoLancRescisao"));
    auto* layout = new QVBoxLayout(this);

    // The records are opened before the model is built, because the model is bound to this record
    // set for its whole life.
    core::RecordSet& records = types_.Open();
    model_ = new TypeGridModel(records, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdTipos"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    // The side column is edited through a combo of code/label pairs, so only "C" or "D" can be
    // entered there.
    grid_->setItemDelegateForColumn(
        2, new payroll::CodeComboDelegate(
               {{QStringLiteral("C"), QStringLiteral("Crédito")}, {QStringLiteral("D"), QStringLiteral("Débito")}},
               this));
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    bar_ = new core::RegisterButtonBar(this);
    bar_->alterar()->setText(QStringLiteral("A&lterar"));
    // Searching is not offered on this screen.
    bar_->pesquisar()->hide();
    layout->addWidget(bar_);
    connect(bar_, &core::RegisterButtonBar::novoClicked, this, &TfrmTipoLancRescisao::novo);
    connect(bar_, &core::RegisterButtonBar::alterarClicked, this, &TfrmTipoLancRescisao::alterar);
    connect(bar_, &core::RegisterButtonBar::gravarClicked, this, &TfrmTipoLancRescisao::gravar);
    connect(bar_, &core::RegisterButtonBar::excluirClicked, this, &TfrmTipoLancRescisao::excluir);
    connect(bar_, &core::RegisterButtonBar::desistirClicked, this, &TfrmTipoLancRescisao::desistir);
    connect(bar_, &core::RegisterButtonBar::fecharClicked, this, [this] { closeWorkingWindow(this); });
    // Starts in Browse; that call also decides whether Alterar is enabled.
    setEditing(false);
    // With at least one record, the description cell of the first row becomes current.
    if (!records.isEmpty())
        grid_->setCurrentIndex(model_->index(0, 1));
    resize(560, 420);
}

void TfrmTipoLancRescisao::setEditing(bool editing)
{
    bar_->setState(editing ? core::RegisterButtonBar::State::Edit : core::RegisterButtonBar::State::Browse);
    if (!editing)
        bar_->alterar()->setEnabled(!types_.records().isEmpty());
    // The refresh makes the grid ask flags() again, so the editable row follows the new state.
    model_->refresh();
}

void TfrmTipoLancRescisao::focusField(const QString& field)
{
    // Prefers the row being edited and otherwise the current grid row; when neither exists (-1)
    // there is nothing to focus.
    const int row = model_->editingRow() >= 0 ? model_->editingRow() : grid_->currentIndex().row();
    if (row < 0)
        return;
    grid_->setFocus();
    // A field that columnOf does not know (negative) falls back to column 0.
    grid_->setCurrentIndex(model_->index(row, std::max(0, model_->columnOf(field))));
}

void TfrmTipoLancRescisao::novo()
{
    types_.New();
    setEditing(true);
    focusField(kDescription);
}

void TfrmTipoLancRescisao::alterar()
{
    core::RecordSet& records = types_.records();
    // With no current cell, row 0 is used. The row is then clamped to the last record, so row 7
    // with 5 records moves to row 4.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    if (records.isEmpty())
        return;
    records.moveTo(std::min(row, records.rowCount() - 1));
    types_.Edit();
    setEditing(true);
    focusField(kDescription);
}

void TfrmTipoLancRescisao::gravar()
{
    // Moving the current cell away and back commits an open cell editor.
    const QModelIndex current = grid_->currentIndex();
    grid_->setCurrentIndex(QModelIndex());
    grid_->setCurrentIndex(current);
    try {
        // Saves only after the cell editor has been committed, so the last typed value is part of
        // the record.
        types_.Save();
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Error(e.text(), this);
        focusField(e.field());
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // The record number is read before setEditing refreshes the model, so the saved row can be
    // made current again afterwards.
    const int row = types_.records().recNo();
    setEditing(false);
    // A negative record number means there is no row to reselect.
    if (row >= 0)
        grid_->setCurrentIndex(model_->index(row, 1));
}

void TfrmTipoLancRescisao::excluir()
{
    if (!core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja excluir esse lançamento!"), this, true))
        return;
    try {
        types_.Delete();
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Error(e.text(), this);
        // A rule error on delete still returns the screen to Browse; a database error leaves the
        // bar state untouched.
        setEditing(false);
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    setEditing(false);
}

void TfrmTipoLancRescisao::desistir()
{
    types_.Cancel();
    setEditing(false);
}

void TfrmTipoLancRescisao::closeEvent(QCloseEvent* event)
{
    // The register button bar has already asked about unsaved changes.
    types_.Cancel();
    event->accept();
}

}  // namespace termination
