/*
 * Edits one value per employee in batch. In the selection state, abrir asks TdmLancLote::Open for
 * the rows of the competence, order and entry type, loads them into BatchGridModel and switches to
 * editing. Enter moves through the grid from Qtde across to Valor and then to the next row. gravar
 * first commits the open cell through CellRefusal, then saves the model rows. desistir drops
 * everything and returns to selection. editing_ decides which controls are enabled and whether
 * abrir, gravar and a refusal's cursor return have any effect.
 */
#include "imports/TfrmLancLote.h"

#include "core/DataGrid.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/Widgets.h"
#include "imports/BatchGridModel.h"
#include "imports/EntryTypeField.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace imports {

TfrmLancLote::TfrmLancLote(core::TdmPrinc& dm, QWidget* parent) : core::TfrmBase(parent), data_(dm)
{
    setWindowTitle(QStringLiteral("Lançamentos em Lote"));
    setObjectName(QStringLiteral("frmLancLote"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);

    competencia_ = new QLineEdit(this);
    competencia_->setObjectName(QStringLiteral("edtCompetencia"));
    // Month and year, e.g. "03/2024"; the mask keeps the slash in the text.
    competencia_->setInputMask(QStringLiteral("99/9999;_"));
    competencia_->setMaximumWidth(90);
    core::TfrmBase::markDateField(competencia_);

    ordem_ = new QComboBox(this);
    ordem_->setObjectName(QStringLiteral("cbOrdem"));
    core::TfrmBase::markDateField(ordem_);
    // The first, blank choice carries an empty order code to Open.
    ordem_->addItem(QString(), QString());
    core::RecordSet& orders = dm.orders();
    // The shared order set is opened only when it is not already active. Column 0 is the code and
    // column 1 the description, so code 3 with description X becomes the item "3 - X" with data
    // "3".
    if (!orders.isActive())
        dm.openShared(core::SharedSet::Orders);
    for (int row = 0; row < orders.rowCount(); ++row) {
        const QString code = orders.valueAt(row, 0).toString();
        ordem_->addItem(code + QStringLiteral(" - ") + orders.valueAt(row, 1).toString(), code);
    }

    tipo_ = new EntryTypeField(
        dm.connection(), QStringLiteral("select T.CODIGO_TL, T.DESC_TL from TIPOLANC T order by T.DESC_TL"), this);

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* abrirButton = new QPushButton(QStringLiteral("&Abrir"), this);
    abrirButton->setObjectName(QStringLiteral("btnAbrir"));
    abrirButton->setAutoDefault(false);
    buttons_ << abrirButton;
    top->addWidget(label(QStringLiteral("Co&mpetencia"), competencia_), 0, 0);
    top->addWidget(competencia_, 0, 1);
    top->addWidget(label(QStringLiteral("&Ordem"), ordem_), 0, 2);
    top->addWidget(ordem_, 0, 3);
    top->addWidget(label(QStringLiteral("&Tipo Lançamento"), tipo_->code()), 1, 0);
    top->addWidget(tipo_, 1, 1, 1, 3);
    top->addWidget(abrirButton, 1, 4);
    top->setColumnStretch(3, 1);

    model_ = new BatchGridModel(this);
    // The model refuses a cell text through this handler. The refusal is reported later, and the
    // cursor goes back to the cell only if the window is still editing, so a refusal reported
    // after Desistir does not focus a disabled grid. refusal_ is read only when the handler runs,
    // after it is created below.
    model_->setRejectHandler([this](const QString& message, const QModelIndex& cell) {
        refusal_->note(message, [this, row = cell.row(), column = cell.column()] {
            if (editing_)
                focusCell(row, column);
        });
    });
    grid_ = new core::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdLancamentos"));
    // Created only after grid_, because it is bound to the grid.
    refusal_ = std::make_unique<core::CellRefusal>(this, grid_);
    grid_->setModel(model_);
    grid_->setNumericColumns({BatchGridModel::Qtde, BatchGridModel::Valor});
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(BatchGridModel::Nome, QHeaderView::Stretch);
    // The sample texts size the code, quantity and value columns; Nome takes the remaining width.
    core::FitColumns(grid_, {{BatchGridModel::Codigo, QStringLiteral("99999")},
                             {BatchGridModel::Qtde, QStringLiteral("999.999.999,99")},
                             {BatchGridModel::Valor, QStringLiteral("999.999.999,99")}});
    grid_->setMinimumSize(640, 320);
    // Enter (also when it comes from an open cell editor) is handled here.
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);

    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(QStringLiteral("Total Geral:"), this));
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("lblTotalGeral"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setMinimumWidth(120);
    totalRow->addWidget(total_);
    layout->addLayout(totalRow);

    auto* bar = new QHBoxLayout;
    auto add = [&](const QString& caption, const QString& name) {
        QPushButton* b = core::AddButton(bar, this, caption, name);
        buttons_ << b;
        return b;
    };
    QPushButton* gravarButton = add(QStringLiteral("&Gravar"), QStringLiteral("btnGravar"));
    QPushButton* desistirButton = add(QStringLiteral("&Desistir"), QStringLiteral("btnDesistir"));
    bar->addStretch();
    QPushButton* fechar = add(QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    connect(abrirButton, &QPushButton::clicked, this, &TfrmLancLote::abrir);
    connect(gravarButton, &QPushButton::clicked, this, &TfrmLancLote::gravar);
    connect(desistirButton, &QPushButton::clicked, this, &TfrmLancLote::desistir);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });
    // The total follows every value change in the model. The call at the end of the constructor
    // fills it once for the empty list.
    connect(model_, &BatchGridModel::valuesChanged, this, &TfrmLancLote::updateTotal);

    // Selection controls are enabled only outside editing, and editing controls only during it.
    selectionControls_ << competencia_ << ordem_ << tipo_ << abrirButton;
    editingControls_ << grid_ << gravarButton << desistirButton;
    setEditing(false);
    updateTotal();
}

QPushButton* TfrmLancLote::button(const QString& caption) const
{
    // The '&' is removed from a copy, so "&Gravar" matches "Gravar". The result is nullptr when no
    // button in buttons_ has that caption.
    for (QPushButton* b : buttons_)
        if (QString(b->text()).remove(u'&') == caption)
            return b;
    return nullptr;
}

void TfrmLancLote::setEditing(bool editing)
{
    editing_ = editing;
    for (QWidget* w : selectionControls_)
        w->setEnabled(!editing);
    for (QWidget* w : editingControls_)
        w->setEnabled(editing);
}

void TfrmLancLote::updateTotal() { total_->setText(TdmLancLote::TotalText(model_->rows())); }

void TfrmLancLote::abrir()
{
    // Ignored while editing; Desistir has to come first.
    if (editing_)
        return;
    QList<BatchRow> rows;
    try {
        rows = data_.Open({competencia_->text(), ordem_->currentData().toString(), tipo_->codeText()});
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Error(e.text(), this);
        // The field named by the rule error picks the focus; any name other than these two goes to
        // the type code.
        if (e.field() == QLatin1String("COMPETENCIA"))
            competencia_->setFocus();
        else if (e.field() == QLatin1String("ORDEM"))
            ordem_->setFocus();
        else
            tipo_->code()->setFocus();
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    model_->setRows(std::move(rows));
    setEditing(true);
    // Editing starts on the first row's quantity; an empty list focuses the grid only.
    if (model_->rowCount() > 0)
        focusCell(0, BatchGridModel::Qtde);
    else
        grid_->setFocus();
}

void TfrmLancLote::gravar()
{
    // Outside editing there is nothing to save.
    if (!editing_)
        return;
    // The cell being typed goes into the list first; a refused text stops
    // the save with the cursor on its cell.
    if (!refusal_->commitCell())
        return;
    try {
        data_.Save(model_->rows());
    } catch (const fb::Error& e) {
        // The rows before the failure are written; the list stays for a
        // second try, which leaves them as they are.
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // After a full save the list is cleared and the selection state returns.
    desistir();
}

void TfrmLancLote::desistir()
{
    // A refused cell text left behind by a click here needs no message.
    refusal_->drop();
    model_->setRows({});
    setEditing(false);
    competencia_->setFocus();
}

void TfrmLancLote::focusCell(int row, int column)
{
    // The grid takes focus before its current index is set, so the cursor shows on that cell.
    grid_->setFocus();
    grid_->setCurrentIndex(model_->index(row, column));
}

void TfrmLancLote::enterInGrid()
{
    // Enter first commits the cell being typed; a refused text keeps the cursor where it is.
    if (!refusal_->commitCell())
        return;
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return;
    // Valor is the last stop on a row: Enter moves to the next row's Qtde. On the last row the
    // cursor stays.
    if (current.column() == BatchGridModel::Valor) {
        if (current.row() + 1 < model_->rowCount())
            focusCell(current.row() + 1, BatchGridModel::Qtde);
        return;
    }
    grid_->moveToNextColumn();
}

bool TfrmLancLote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return or keypad Enter, with no modifier other than the keypad flag; Shift+Enter and
        // similar keys pass on to the grid.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & ~Qt::KeypadModifier)) {
            enterInGrid();
            // Consuming the key keeps the grid's own Enter handling from also moving the cursor.
            return true;
        }
    }
    return core::TfrmBase::eventFilter(watched, event);
}

}  // namespace imports
