/*
 * Runs the employee search dialog. The operator types part of a name and picks a status, and
 * pesquisar turns both into an EmployeeSearch filter for the dialog's company and loads the result
 * into records_. The grid shows that record set through a RecordSetModel behind a proxy that sorts
 * numbers by value. ok closes the dialog only when rows exist, and chosenCode maps the grid's
 * current row back through the proxy to read its CODIGO_FU. PickEmployee runs exec and then
 * chosenCode on a dialog on the stack.
 */
#include "employees/TfrmPesqFuncionario.h"

#include "core/Dialogs.h"
#include "employees/EmployeeSearch.h"
#include "platform/firebird/Error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace employees {

namespace {

// Sorts numbers as numbers and texts as the operator reads them.
class ListSortProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Compares numerically when both cells parse as whole numbers, so "9" comes before "10", and
    // otherwise uses the locale's text order, so "10" against "Ana" is compared as text.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QString a = left.data().toString();
        const QString b = right.data().toString();
        bool leftNumber = false;
        bool rightNumber = false;
        const qlonglong x = a.toLongLong(&leftNumber);
        const qlonglong y = b.toLongLong(&rightNumber);
        if (leftNumber && rightNumber)
            return x < y;
        return QString::localeAwareCompare(a, b) < 0;
    }
};

}  // namespace

TfrmPesqFuncionario::TfrmPesqFuncionario(fb::Connection& connection, int company, QWidget* parent)
    : QDialog(parent), connection_(connection), company_(company)
{
    setWindowTitle(QStringLiteral("Pesquisa Funcionários"));
    setObjectName(QStringLiteral("frmPesqFuncionario"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Nome"), this));
    nome_ = new QLineEdit(this);
    nome_->setObjectName(QStringLiteral("edtNome"));
    nome_->setMaxLength(40);
    top->addWidget(nome_, 1);
    top->addWidget(new QLabel(QStringLiteral("Status"), this));
    status_ = new QComboBox(this);
    status_->setObjectName(QStringLiteral("cbStatus"));
    status_->addItem(QStringLiteral("Todos"), QString());
    status_->addItem(QStringLiteral("Ativo"), QStringLiteral("A"));
    status_->addItem(QStringLiteral("Afastado"), QStringLiteral("F"));
    status_->addItem(QStringLiteral("Demitido"), QStringLiteral("D"));
    status_->addItem(QStringLiteral("Transferido"), QStringLiteral("T"));
    // The list opens on "Ativo".
    status_->setCurrentIndex(1);
    top->addWidget(status_);
    auto* search = new QPushButton(QStringLiteral("&Pesquisar"), this);
    search->setObjectName(QStringLiteral("btnPesquisar"));
    // With no auto-default button, Enter does not press a button; in the name box it searches
    // through returnPressed.
    search->setAutoDefault(false);
    top->addWidget(search);
    layout->addLayout(top);

    // chosenCode reads the code column by the name "CODIGO_FU", so that field name must stay in
    // the search result.
    model_.setColumns({{QStringLiteral("CODIGO_FU"), QStringLiteral("Codigo"), false},
                       {QStringLiteral("NOME_FU"), QStringLiteral("Nome"), false},
                       {QStringLiteral("STATUS_FU"), QStringLiteral("Status"), false}});
    proxy_ = new ListSortProxy(this);
    proxy_->setSourceModel(&model_);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdFuncionarios"));
    grid_->setModel(proxy_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Listed as the query orders them until a column title is clicked.
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid_->setSortingEnabled(true);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("btnOK"));
    okButton->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setAutoDefault(false);
    bottom->addWidget(okButton);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    resize(560, 420);

    connect(search, &QPushButton::clicked, this, &TfrmPesqFuncionario::pesquisar);
    connect(nome_, &QLineEdit::returnPressed, this, &TfrmPesqFuncionario::pesquisar);
    connect(okButton, &QPushButton::clicked, this, &TfrmPesqFuncionario::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click makes the clicked row current before ok runs, so that row is the one chosen.
    connect(grid_, &QTableView::doubleClicked, this, &TfrmPesqFuncionario::ok);
}

std::optional<int> TfrmPesqFuncionario::PickEmployee(fb::Connection& connection, int company, QWidget* parent)
{
    // The dialog lives until the function returns, so chosenCode still reads its grid and records
    // after exec.
    TfrmPesqFuncionario dialog(connection, company, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenCode();
}

void TfrmPesqFuncionario::pesquisar()
{
    EmployeeSearch::Filter filter;
    filter.name = nome_->text();
    filter.status = status_->currentData().toString();
    filter.company = company_;
    try {
        // The model is detached while records_ is refilled and attached again afterwards; if the
        // search throws, it stays detached and the grid shows nothing until a search succeeds.
        model_.setRecordSet(nullptr);
        records_.load(EmployeeSearch::run(connection_, filter));
        model_.setRecordSet(&records_);
        // The name column takes the spare width.
        grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // Makes the first row of the sorted view current, so OK without a click picks the top row.
    if (proxy_->rowCount() > 0)
        grid_->setCurrentIndex(proxy_->index(0, 0));
}

void TfrmPesqFuncionario::ok()
{
    // With an empty list OK does nothing and the dialog stays open.
    if (records_.rowCount() > 0)
        accept();
}

std::optional<int> TfrmPesqFuncionario::chosenCode() const
{
    if (records_.rowCount() == 0)
        return std::nullopt;
    QModelIndex current = grid_->currentIndex();
    // With no current row, the first row as the grid shows it is taken.
    if (!current.isValid())
        current = proxy_->index(0, 0);
    // Sorting reorders only the proxy, so the view row is mapped back to the record set's row;
    // after a sort by name, view row 0 may be record 3.
    const int row = proxy_->mapToSource(current).row();
    return int(records_.valueAt(row, records_.fieldIndex(QStringLiteral("CODIGO_FU"))).toInt());
}

}  // namespace employees
