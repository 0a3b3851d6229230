/*
 * Runs a search described by a SearchRequest and lets the user pick one row of the result;
 * TPesquisas wraps it to pick a code from the general table and append it to a comma-separated
 * list. Enter in Localizar or the Pesquisar button calls runSearch, which replaces records_ and
 * rebinds model_. The grid shows model_ through the proxy model that SetUpReadOnlyGrid returns.
 * After exec, callers check hasChoice and read fields of the highlighted row with chosen, which
 * maps the grid's proxy index back to a record-set row. Up and Down in the text box move the grid
 * selection and F1 accepts, so the keyboard can stay in the box.
 */
#include "core/TfrmPesquisa.h"

#include "core/Dialogs.h"
#include "core/Widgets.h"
#include "platform/firebird/Error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace core {

TfrmPesquisa::TfrmPesquisa(fb::Connection& connection, SearchRequest request, int company, QWidget* parent)
    : QDialog(parent), connection_(connection), request_(std::move(request)), company_(company)
{
    setWindowTitle(request_.title.isEmpty() ? QStringLiteral("Pesquisa") : request_.title);
    setObjectName(QStringLiteral("frmPesquisa"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Localizar"), this));
    localizar_ = new QLineEdit(this);
    localizar_->setObjectName(QStringLiteral("edtLocalizar"));
    top->addWidget(localizar_, 1);
    auto* pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    pesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    // Auto-default is off on every button so Enter in Localizar only runs the search and never
    // presses a button.
    pesquisar->setAutoDefault(false);
    top->addWidget(pesquisar);
    layout->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdResultado"));
    proxy_ = SetUpReadOnlyGrid(grid_, &model_, this);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setFixedSize(560, 400);

    connect(localizar_, &QLineEdit::returnPressed, this, &TfrmPesquisa::runSearch);
    connect(pesquisar, &QPushButton::clicked, this, &TfrmPesquisa::runSearch);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);
    // The filter on Localizar supplies the Up, Down and F1 keys handled in eventFilter.
    localizar_->installEventFilter(this);
}

void TfrmPesquisa::runSearch()
{
    try {
        // On a database error records_ and searched_ keep the previous search, so an earlier
        // result can still be chosen.
        records_ = Search(connection_, request_, localizar_->text(), company_);
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
        return;
    }
    searched_ = true;
    QList<RecordSetModel::ColumnSpec> columns;
    // One column per requested column, named by the result's field when it exists. The first two
    // are titled "Código" and "Nome"; for example, the table picker's COD_TA and DESC_TA show as
    // those two titles. Any further column shows its field name.
    for (int i = 0; i < request_.columns.size(); ++i) {
        const QString name = records_.fieldCount() > i ? records_.fieldDef(i).name : request_.columns[i];
        columns.append({name, i == 0 ? QStringLiteral("Código") : (i == 1 ? QStringLiteral("Nome") : name), false});
    }
    model_.setRecordSet(&records_);
    model_.setColumns(columns);
    // The first row is selected so that OK right after a search picks it.
    if (records_.rowCount() > 0)
        grid_->selectRow(0);
}

Value TfrmPesquisa::chosen(const QString& field) const
{
    if (!searched_ || records_.rowCount() == 0)
        return Value();
    const QModelIndex current = grid_->currentIndex();
    // Without a current index the first record is used; otherwise the proxy maps the sorted view
    // row back to the record row.
    const int row = current.isValid() ? proxy_->mapToSource(current).row() : 0;
    const int f = records_.fieldIndex(field);
    // A field name not in the result gives an empty Value.
    return f < 0 ? Value() : records_.valueAt(row, f);
}

bool TfrmPesquisa::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == localizar_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            const int rows = proxy_->rowCount();
            if (rows > 0) {
                int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
                // The row is kept inside the grid. With 3 rows and row 2 current, Down gives
                // qBound(0, 3, 2) = 2, so the selection stays on the last row. With no current
                // index, Down starts from row 0 and selects row 1.
                row = qBound(0, row + (key->key() == Qt::Key_Down ? 1 : -1), rows - 1);
                grid_->selectRow(row);
            }
            // Up and Down are consumed even with no rows, so they never reach the line edit.
            return true;
        }
        if (key->key() == Qt::Key_F1) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TPesquisas::appendCode(const QString& list, const QString& code)
{
    // For example, "" with "5" gives "5", and "3" with "5" gives "3, 5".
    return list.isEmpty() ? code : list + QStringLiteral(", ") + code;
}

QString TPesquisas::PickTableCode(fb::Connection& connection, const QString& currentList, const QString& title,
                                  const QString& tableNumber, QWidget* parent)
{
    SearchRequest request;
    request.title = QStringLiteral("Selecionar ") + title;
    request.table = QStringLiteral("TABELA");
    request.columns = {QStringLiteral("COD_TA"), QStringLiteral("DESC_TA")};
    request.searchColumn = QStringLiteral("DESC_TA");
    request.tableNumber = tableNumber;
    // Company 0 is passed for the general-table search. On Cancel, or when no search found a row,
    // the list comes back unchanged.
    TfrmPesquisa dialog(connection, request, 0, parent);
    if (dialog.exec() != QDialog::Accepted || !dialog.hasChoice())
        return currentList;
    return appendCode(currentList, dialog.chosen(QStringLiteral("COD_TA")).toString());
}

}  // namespace core
