/*
 * Edits the rows of one parameter group, held in the data module's shared Params record set. A
 * combo box lists the groups. Choosing one reopens the set filtered by GRUPO and binds it to the
 * grid through model_, and the buttons append, post and apply, cancel, or remove rows. current_
 * names the group the set is open on and stays empty until a group is first chosen. Choosing
 * another group, adding to another group and closing the window all go through askToSavePending
 * first, which can refuse the move. Saving while the current row belongs to FUNCOES also reloads
 * the job functions in the data module.
 */
#include "core/TfrmParametros.h"

#include "core/DataGrid.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/Widgets.h"
#include "platform/firebird/Error.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace core {

TfrmParametros::TfrmParametros(TdmPrinc& dm, QWidget* parent) : TfrmBase(parent), dm_(dm)
{
    setWindowTitle(QStringLiteral("Parametros do Sistema"));
    setObjectName(QStringLiteral("frmParametros"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Grupo"), this));
    grupo_ = new QComboBox(this);
    grupo_->setObjectName(QStringLiteral("cbGrupo"));
    grupo_->setMinimumWidth(250);
    top->addWidget(grupo_, 1);
    layout->addLayout(top);
    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdParametros"));
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setModel(&model_);
    grid_->setItemDelegate(new FieldLengthDelegate(grid_));
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    // Each button goes into the buttons row through AddButton, with its clicked signal routed to
    // the given lambda; add captures buttons by reference, so it is only usable inside this
    // constructor.
    auto add = [&](const QString& caption, const QString& name, auto slot) {
        connect(AddButton(buttons, this, caption, name), &QPushButton::clicked, this, slot);
    };
    add(QStringLiteral("Adicionar"), QStringLiteral("btnAdicionar"), [this] { adicionar(); });
    add(QStringLiteral("Gravar"), QStringLiteral("btnGravar"), [this] { gravar(); });
    add(QStringLiteral("Desistir"), QStringLiteral("btnDesistir"), [this] { desistir(); });
    add(QStringLiteral("Excluir"), QStringLiteral("btnExcluir"), [this] { excluir(); });
    add(QStringLiteral("Fechar"), QStringLiteral("btnFechar"), [this] { closeWindow(); });
    layout->addLayout(buttons);
    resize(560, 420);

    // The groups are filled before currentTextChanged is connected, and loadGroups leaves no item
    // selected, so opening the window loads no rows until the user picks a group.
    loadGroups();
    connect(grupo_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Empty text comes from a cleared or unselected combo. Text equal to current_ means the
        // group already loaded, so neither one reopens the set.
        if (!text.isEmpty() && text != current_)
            chooseGroup(text);
    });
}

// Every member reaches the rows through this call into the data module rather than through a
// reference kept in the form.
RecordSet& TfrmParametros::records() { return dm_.shared(SharedSet::Params); }

void TfrmParametros::loadGroups()
{
    // Group names are the first column of the ParamGroups select, run straight on the connection.
    // The blocker stops clear and addItem from firing currentTextChanged. On a database error the
    // combo keeps what it had and the message is shown.
    try {
        const fb::ResultSet rs =
            dm_.connection().query(core::sharedSetDefinition(SharedSet::ParamGroups).select);
        QSignalBlocker block(grupo_);
        grupo_->clear();
        for (const auto& row : rs.rows)
            grupo_->addItem(row[0].toString());
        grupo_->setCurrentIndex(-1);
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmParametros::chooseGroup(const QString& group)
{
    if (!askToSavePending()) {
        // The pending rows could not be saved: stay on their group.
        QSignalBlocker block(grupo_);
        // The text is reset under a blocker so that going back to current_ does not call
        // chooseGroup again.
        grupo_->setCurrentText(current_);
        return;
    }
    try {
        dm_.openShared(SharedSet::Params, {{QStringLiteral("GRUPO"), group}});
        // current_ changes only after the open succeeds, so after a failed open it still names the
        // old group; addParameter relies on this to notice the failure.
        current_ = group;
        {
            QSignalBlocker block(grupo_);
            // A group typed in "Adicionar parametro" that has no rows yet is not in the list, so
            // it is added before the combo can show it.
            if (grupo_->findText(group) < 0)
                grupo_->addItem(group);
            grupo_->setCurrentText(group);
        }
        model_.setRecordSet(&records());
        model_.setColumns({{QStringLiteral("PARAM_PA"), QStringLiteral("Parametro"), true},
                           {QStringLiteral("VALOR_PA"), QStringLiteral("Valor"), true}});
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

bool TfrmParametros::askToSavePending()
{
    // There is nothing to ask about before any group was loaded, while the set is closed, or when
    // no row was changed.
    if (current_.isEmpty() || !records().isActive() || !records().hasPendingChanges())
        return true;
    // Answering no lets the caller go on without saving.
    if (!Dialogs::Question(QStringLiteral("Gravar as modificações ?"), this))
        return true;
    return gravar();
}

void TfrmParametros::addParameter(const QString& group, const QString& name)
{
    if (group.isEmpty() || name.isEmpty())
        return;
    // Adding to another group first switches to it, which may ask to save the rows shown. If that
    // save or the open fails, current_ is unchanged and nothing is added.
    if (group != current_)
        chooseGroup(group);
    if (group != current_)
        return;  // the rows of the group shown could not be saved
    RecordSet& params = records();
    params.append();
    params.setValue(QStringLiteral("GRUPO_PA"), group);
    params.setValue(QStringLiteral("PARAM_PA"), name);
    // The new row is posted at once with group and name; the value is left for the user to type in
    // the grid.
    params.post();
    model_.refresh();
    grid_->setFocus();
    // The cursor goes to column 1 (Valor) of the last row, which is taken to be the row just
    // appended.
    grid_->setCurrentIndex(model_.index(params.rowCount() - 1, 1));
}

void TfrmParametros::adicionar()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Adicionar parametro"));
    auto* form = new QFormLayout(&dialog);
    // The group field starts with the group shown; both fields are limited to 30 characters.
    auto* group = new QLineEdit(current_, &dialog);
    group->setMaxLength(30);
    auto* name = new QLineEdit(&dialog);
    name->setMaxLength(30);
    form->addRow(QStringLiteral("Grupo"), group);
    form->addRow(QStringLiteral("Parametro"), name);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // With auto-default off, Enter in the group field only moves to the name field instead of
    // pressing OK; Enter in the name field accepts.
    ok->setAutoDefault(false);
    form->addRow(ok);
    connect(group, &QLineEdit::returnPressed, name, qOverload<>(&QWidget::setFocus));
    connect(name, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (dialog.exec() == QDialog::Accepted && !group->text().isEmpty() && !name->text().isEmpty())
        addParameter(group->text(), name->text());
}

// Returns true when there is nothing to save or the save worked. Returns false after showing a
// database error, which askToSavePending passes on so the caller stays put.
bool TfrmParametros::gravar()
{
    RecordSet& params = records();
    if (!params.isActive())
        return true;
    try {
        // The row being edited is posted first so that its changes count.
        params.post();
        // The FUNCOES check reads the current row before the updates are applied. For example,
        // saving a row with GRUPO_PA "FUNCOES" reloads the job functions once the apply succeeds.
        const bool functions = params.rowCount() > 0 && params.recNo() >= 0
            && params.value(QStringLiteral("GRUPO_PA")).toString() == QLatin1String("FUNCOES");
        if (params.changeCount() > 0)
            params.applyUpdates(dm_.connection());
        if (functions)
            dm_.LoadJobFunctions();
        model_.refresh();
        return true;
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
        return false;
    }
}

void TfrmParametros::desistir()
{
    if (!records().isActive())
        return;
    // All pending changes of the set are dropped and the grid is redrawn from what remains.
    records().cancelUpdates();
    model_.refresh();
}

void TfrmParametros::excluir()
{
    RecordSet& params = records();
    if (!params.isActive() || params.isEmpty())
        return;
    if (!Dialogs::Question(QStringLiteral("Excluir parametro?"), this, QString(), true))
        return;
    // The grid's model is model_ itself with no proxy, so the grid row is the record row the
    // cursor is moved to before removing.
    const QModelIndex index = grid_->currentIndex();
    if (index.isValid())
        params.moveTo(index.row());
    params.remove();
    model_.refresh();
}

void TfrmParametros::closeEvent(QCloseEvent* event)
{
    // When the save fails, the close is refused and the window stays open with its pending rows.
    if (!askToSavePending()) {
        event->ignore();
        return;
    }
    TfrmBase::closeEvent(event);
}

}  // namespace core
