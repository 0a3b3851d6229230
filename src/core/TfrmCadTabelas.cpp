/*
 * Maintains the rows of the TABELA table for one table number at a time. The number is picked by
 * typing it, from the index combo or with the Indice button. chooseTable then opens that number's
 * rows into records_, which the read-only grid shows through model_ and proxy_. Table "01" is the
 * index: its rows name the other tables and give their code length in TAMCOD_TA, which novo and
 * alterar read through codeLength. editing_ splits the window into a browse state and an edit
 * state. novo or alterar enter the edit state. gravar and excluir apply the change and log it in
 * one transaction, and desistir discards it.
 */
#include "core/TfrmCadTabelas.h"

#include "core/Dialogs.h"
#include "core/Widgets.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace core {

namespace {

// Table number of the index. Only while it is open can the digit count be typed, and saving or
// deleting there rebuilds the combo list.
const QString kIndex = QStringLiteral("01");
// Table number whose codes protectedOrder checks before an edit or a deletion.
const QString kOrders = QStringLiteral("CO");
// Payroll orders the system itself relies on.
const QString kFixedOrders = QStringLiteral("S-A-T-F-D");

}  // namespace

TfrmCadTabelas::TfrmCadTabelas(TdmPrinc& dm, QWidget* parent) : TfrmBase(parent), dm_(dm)
{
    setWindowTitle(QStringLiteral("Cadastro de Tabelas"));
    setObjectName(QStringLiteral("frmCadTabelas"));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Código"), this));
    numero_ = new QLineEdit(this);
    numero_->setObjectName(QStringLiteral("edtNumero"));
    // Table numbers are at most two characters, like "01".
    numero_->setMaxLength(2);
    numero_->setFixedWidth(50);
    header->addWidget(numero_);
    indice_ = new QComboBox(this);
    indice_->setObjectName(QStringLiteral("cbIndice"));
    indice_->setMinimumWidth(280);
    markDateField(indice_);  // keeps its list when the window is shown
    header->addWidget(indice_, 1);
    auto* indexButton = new QPushButton(QStringLiteral("Indice"), this);
    indexButton->setObjectName(QStringLiteral("btnIndice"));
    indexButton->setAutoDefault(false);
    header->addWidget(indexButton);
    // The Indice button is kept in buttons_ with the bar buttons, keyed by caption, so setEditing
    // can toggle it along with them.
    buttons_.insert(QStringLiteral("Indice"), indexButton);
    layout->addLayout(header);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdTabela"));
    // SetUpReadOnlyGrid puts proxy_ between model_ and the view, so every view row must be mapped
    // through proxy_ to reach its row in records_.
    proxy_ = SetUpReadOnlyGrid(grid_, &model_, this);
    layout->addWidget(grid_, 1);

    auto* edit = new QGridLayout;
    codigo_ = new QLineEdit(this);
    codigo_->setObjectName(QStringLiteral("edtCodigo"));
    digitos_ = new QLineEdit(this);
    digitos_->setObjectName(QStringLiteral("edtDigitos"));
    // Digit counts range from 0 to 8, and the field can only be edited on the index table (see
    // setEditing).
    digitos_->setValidator(new QIntValidator(0, 8, digitos_));
    descricao_ = new QLineEdit(this);
    descricao_->setObjectName(QStringLiteral("edtDescricao"));
    descricao_->setMaxLength(75);
    edit->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    edit->addWidget(codigo_, 0, 1);
    edit->addWidget(new QLabel(QStringLiteral("Nº de Dígitos"), this), 0, 2);
    edit->addWidget(digitos_, 0, 3);
    edit->addWidget(new QLabel(QStringLiteral("Descrição"), this), 1, 0);
    edit->addWidget(descricao_, 1, 1, 1, 3);
    layout->addLayout(edit);

    auto* bar = new QHBoxLayout;
    for (const QString& caption : {QStringLiteral("Novo"), QStringLiteral("Alterar"), QStringLiteral("Gravar"),
                                   QStringLiteral("Desistir"), QStringLiteral("Excluir"), QStringLiteral("Fechar")}) {
        auto* b = new QPushButton(caption, this);
        // Object names are "btn" plus the caption, e.g. "btnGravar".
        b->setObjectName(QStringLiteral("btn") + caption);
        b->setAutoDefault(false);
        bar->addWidget(b);
        // button() and setEditing look the buttons up by these captions.
        buttons_.insert(caption, b);
    }
    layout->addLayout(bar);
    resize(600, 480);

    connect(indexButton, &QPushButton::clicked, this, [this] { chooseTable(kIndex); });
    // Only a changed number reopens the table, so leaving the field unchanged does not reload and
    // reset the selection to the first row.
    connect(numero_, &QLineEdit::editingFinished, this, [this] {
        if (numero_->text() != table_)
            chooseTable(numero_->text());
    });
    // The item data holds the bare code, while the visible text is "code - description".
    connect(indice_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { chooseTable(indice_->itemData(index).toString()); });
    // Row changes are ignored while editing, so the record being edited is not moved away from
    // under the fields.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& index) {
        if (!editing_ && index.isValid())
            selectRow(proxy_->mapToSource(index).row());
    });
    connect(buttons_.value(QStringLiteral("Novo")), &QPushButton::clicked, this, &TfrmCadTabelas::novo);
    connect(buttons_.value(QStringLiteral("Alterar")), &QPushButton::clicked, this, &TfrmCadTabelas::alterar);
    connect(buttons_.value(QStringLiteral("Gravar")), &QPushButton::clicked, this, &TfrmCadTabelas::gravar);
    connect(buttons_.value(QStringLiteral("Desistir")), &QPushButton::clicked, this, &TfrmCadTabelas::desistir);
    connect(buttons_.value(QStringLiteral("Excluir")), &QPushButton::clicked, this, &TfrmCadTabelas::excluir);
    connect(buttons_.value(QStringLiteral("Fechar")), &QPushButton::clicked, this, [this] { closeWindow(); });

    // The index list is filled before chooseTable, because chooseTable looks the number up in the
    // combo with findData.
    loadIndex();
    chooseTable(kIndex);
}

QPushButton* TfrmCadTabelas::button(const QString& name) const { return buttons_.value(name); }

void TfrmCadTabelas::loadIndex()
{
    try {
        // The query runs before clear, so if it throws the combo keeps its previous list.
        const fb::ResultSet rs = dm_.connection().query(QStringLiteral("select * from tabela where num_ta = '01'"));
        indice_->clear();
        const int code = rs.columnIndex(QStringLiteral("COD_TA"));
        const int desc = rs.columnIndex(QStringLiteral("DESC_TA"));
        // Each item shows "code - description" and carries the code as data, which chooseTable and
        // novo search with findData.
        for (const auto& row : rs.rows)
            indice_->addItem(row[size_t(code)].toString() + QStringLiteral(" - ") + row[size_t(desc)].toString(),
                             row[size_t(code)].toString());
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

int TfrmCadTabelas::codeLength(const QString& number)
{
    // Errors are not caught here; novo and alterar call it inside their own try.
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select TAMCOD_TA from TABELA where NUM_TA = '01' and COD_TA = :NUM"), {{QStringLiteral("NUM"), number}});
    const qint64 length = rs.scalar(0).toInt();
    // A non-positive length gives 1. For example, TAMCOD_TA 3 gives 3 and 0 gives 1.
    return length <= 0 ? 1 : int(length);
}

void TfrmCadTabelas::chooseTable(const QString& number)
{
    // Switching tables while editing would drop the pending row, so the call is ignored.
    if (editing_)
        return;
    try {
        // The key fields NUM_TA and COD_TA let records_ identify each row when changes are
        // applied.
        records_.open(dm_.connection(), QStringLiteral("select * from TABELA where NUM_TA = :NUM"),
                      {{QStringLiteral("NUM"), number}});
        records_.setTableName(QStringLiteral("TABELA"));
        records_.setKeyFields(QStringLiteral("NUM_TA;COD_TA"));
        // table_ and the number field change only after the query has succeeded; on an error they
        // keep the previous table.
        table_ = number;
        numero_->setText(number);
        // findData gives -1 for a number missing from the index, which leaves the combo with no
        // item selected.
        indice_->setCurrentIndex(indice_->findData(number));
        model_.setRecordSet(&records_);
        model_.setColumns({{QStringLiteral("COD_TA"), QStringLiteral("Código"), false},
                           {QStringLiteral("DESC_TA"), QStringLiteral("Descrição"), false}});
        // The first row in proxy order is mapped back to records_, so the fields match the top row
        // of the grid even when it is sorted.
        if (records_.rowCount() > 0) {
            grid_->selectRow(0);
            selectRow(proxy_->mapToSource(proxy_->index(0, 0)).row());
        } else {
            // With no rows the fields are cleared, so no values from the previous table remain.
            codigo_->clear();
            digitos_->clear();
            descricao_->clear();
        }
        // Opening a table always ends in the browse state.
        setEditing(false);
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadTabelas::selectRow(int row)
{
    // Out-of-range rows, including -1 from an invalid mapping, are ignored.
    if (row < 0 || row >= records_.rowCount())
        return;
    records_.moveTo(row);
    showCurrent();
}

void TfrmCadTabelas::showCurrent()
{
    codigo_->setText(records_.value(QStringLiteral("COD_TA")).toString());
    digitos_->setText(records_.value(QStringLiteral("TAMCOD_TA")).toString());
    descricao_->setText(records_.value(QStringLiteral("DESC_TA")).toString());
}

void TfrmCadTabelas::setEditing(bool editing)
{
    editing_ = editing;
    // Browse controls and edit controls get opposite states. Excluir belongs to the edit group, so
    // a row can be deleted only after Alterar or Novo.
    for (const char* name : {"Novo", "Alterar", "Fechar", "Indice"})
        buttons_.value(QString::fromLatin1(name))->setEnabled(!editing);
    for (const char* name : {"Gravar", "Desistir", "Excluir"})
        buttons_.value(QString::fromLatin1(name))->setEnabled(editing);
    numero_->setEnabled(!editing);
    indice_->setEnabled(!editing);
    grid_->setEnabled(!editing);
    codigo_->setReadOnly(!editing);
    descricao_->setReadOnly(!editing);
    // The digit count is typed only for the index; other tables take theirs from the index through
    // codeLength.
    digitos_->setReadOnly(!editing || table_ != kIndex);
}

bool TfrmCadTabelas::protectedOrder()
{
    // Only the orders table has protected codes.
    if (table_ != kOrders || records_.isEmpty())
        return false;
    const QString code = records_.value(QStringLiteral("COD_TA")).toString();
    // The empty check is needed because contains reports true for an empty string.
    if (code.isEmpty() || !kFixedOrders.contains(code))
        return false;
    Dialogs::Warning(QStringLiteral("Não é possível alterar ou excluir essa competência!"), this);
    return true;
}

void TfrmCadTabelas::novo()
{
    // table_ stays empty until a chooseTable call has succeeded.
    if (table_.isEmpty()) {
        Dialogs::Error(QStringLiteral("É necessário escolher uma tabela antes de continuar!"), this);
        return;
    }
    try {
        // A table number outside the index cannot hold codes.
        if (table_ != kIndex && indice_->findData(table_) < 0) {
            Dialogs::Error(QStringLiteral("Codigo da tabela inválido"), this);
            numero_->setFocus();
            return;
        }
        // The length is read before append, so a failed query leaves no new row behind.
        const int length = codeLength(table_);
        records_.append();
        records_.setValue(QStringLiteral("NUM_TA"), table_);
        // The new row starts with the index's length. For a table whose index row has TAMCOD_TA 2,
        // the row gets 2 and the code field then accepts at most 2 characters.
        records_.setValue(QStringLiteral("TAMCOD_TA"), length);
        codigo_->clear();
        descricao_->clear();
        digitos_->setText(QString::number(length));
        codigo_->setMaxLength(length);
        setEditing(true);
        codigo_->setFocus();
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadTabelas::alterar()
{
    // Protected orders are refused with a warning before any edit starts.
    if (records_.isEmpty() || protectedOrder())
        return;
    try {
        const int length = codeLength(table_);
        // The row under the grid's cursor is made current, mapped through proxy_, so the row
        // edited is the one the user sees.
        const QModelIndex index = grid_->currentIndex();
        if (index.isValid())
            records_.moveTo(proxy_->mapToSource(index).row());
        records_.edit();
        // Rows of other tables take the index's current length; on the index itself the typed
        // digit count is kept.
        if (table_ != kIndex)
            records_.setValue(QStringLiteral("TAMCOD_TA"), length);
        codigo_->setMaxLength(length);
        showCurrent();
        setEditing(true);
        descricao_->setFocus();
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadTabelas::storeFields()
{
    records_.setValue(QStringLiteral("COD_TA"), codigo_->text());
    records_.setValue(QStringLiteral("DESC_TA"), descricao_->text());
    // Only the index stores the typed digit count, and an empty field stores null.
    if (table_ == kIndex)
        records_.setValue(QStringLiteral("TAMCOD_TA"), digitos_->text().isEmpty() ? Value() : Value(digitos_->text().toInt()));
}

void TfrmCadTabelas::gravar()
{
    if (!editing_)
        return;
    // A blank code, even one of spaces only, is refused before anything is stored.
    if (codigo_->text().trimmed().isEmpty()) {
        Dialogs::Warning(QStringLiteral("Informe o código."), this);
        codigo_->setFocus();
        return;
    }
    try {
        storeFields();
        // post closes the row's edit before the change is logged and applied.
        records_.post();
        fb::Transaction tx(dm_.connection());
        // The log and the change go into the same transaction, so both are committed together.
        dm_.LogChanges(QStringLiteral("TABELA"), records_, &tx);
        records_.applyIn(tx);
        tx.commit();
        // Pending changes are merged only after the commit. If any step throws, the window stays
        // in the edit state with the changes still pending.
        records_.mergeChangeLog();
        // A changed index row can add or rename a table, so the combo list is rebuilt.
        if (table_ == kIndex)
            loadIndex();
        setEditing(false);
        model_.refresh();
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadTabelas::excluir()
{
    if (!editing_)
        return;
    // A row not saved yet has nothing stored: it is only discarded (the
    // row selected before it must not be the one deleted).
    if (records_.state() == RecordSet::State::Insert) {
        desistir();
        return;
    }
    // The row being edited is the current one: the protection and the
    // deletion both look at it.
    if (protectedOrder())
        return;
    if (records_.isEmpty())
        return;
    if (!Dialogs::Question(QStringLiteral("Tem certeza que deseja excluir esse registro?"), this, QString(), true))
        return;
    try {
        // cancel drops the typed values so that the stored row is what remove then queues for
        // deletion.
        records_.cancel();
        records_.remove();
        fb::Transaction tx(dm_.connection());
        dm_.LogChanges(QStringLiteral("TABELA"), records_, &tx);
        records_.applyIn(tx);
        tx.commit();
        records_.mergeChangeLog();
        // Deleting an index row removes that table from the combo.
        if (table_ == kIndex)
            loadIndex();
        setEditing(false);
        model_.refresh();
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadTabelas::desistir()
{
    // cancel ends the open edit or insert, and cancelUpdates drops the changes not yet applied, so
    // the grid shows the stored rows again.
    records_.cancel();
    records_.cancelUpdates();
    setEditing(false);
    model_.refresh();
    // showCurrent needs a current row, so it is skipped when the table is empty.
    if (!records_.isEmpty())
        showCurrent();
}

}  // namespace core
