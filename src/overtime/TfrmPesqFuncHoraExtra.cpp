#include "overtime/TfrmPesqFuncHoraExtra.h"

#include "core/Dialogs.h"
#include "core/TfrmPesquisa.h"
#include "platform/firebird/Error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace overtime {

TfrmPesqFuncHoraExtra::TfrmPesqFuncHoraExtra(TdmHoraExtra& data, AddEmployees add, QWidget* parent)
    : QDialog(parent), data_(data), add_(std::move(add))
{
    setWindowTitle(QStringLiteral("Pesquisa Funcionarios"));
    setObjectName(QStringLiteral("frmPesqFuncHoraExtra"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    // Builds one filter line and stores its combo and text widgets through the reference
    // parameters. Combo index 0 is the "only" choice and index 1 the "except" choice. The "..."
    // button replaces the text with the code list returned by PickTableCode, starting from the
    // current text and the given table.
    auto filterRow = [&](int row, const QString& only, const QString& except, const QString& name, QComboBox*& choice,
                         QLineEdit*& text, const QString& title, const QString& table) {
        choice = new QComboBox(this);
        choice->setObjectName(QStringLiteral("cb") + name);
        choice->addItems({only, except});
        text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("edt") + name);
        auto* pick = new QPushButton(QStringLiteral("..."), this);
        pick->setObjectName(QStringLiteral("btn") + name);
        pick->setAutoDefault(false);
        top->addWidget(choice, row, 0);
        top->addWidget(text, row, 1);
        top->addWidget(pick, row, 2);
        // Copies the new widget pointer, so the click handler holds it by value after filterRow
        // returns.
        QLineEdit* target = text;
        connect(pick, &QPushButton::clicked, this, [this, target, title, table] {
            target->setText(core::TPesquisas::PickTableCode(data_.connection(), target->text(), title, table, this));
        });
    };
    filterRow(0, QStringLiteral("Apenas Função"), QStringLiteral("Exceto Função"), QStringLiteral("Funcoes"),
              filtroFuncoes_, funcoes_, QStringLiteral("Funções"), QStringLiteral("03"));
    filterRow(1, QStringLiteral("Apenas Departamento"), QStringLiteral("Exceto Departamento"),
              QStringLiteral("Departamentos"), filtroDeptos_, departamentos_, QStringLiteral("Departamentos"),
              QStringLiteral("02"));
    auto* search = new QPushButton(QStringLiteral("Pesquisar"), this);
    search->setObjectName(QStringLiteral("btnPesquisar"));
    search->setAutoDefault(false);
    top->addWidget(search, 0, 3, 2, 1);
    layout->addLayout(top);

    model_ = new QStandardItemModel(0, 3, this);
    model_->setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral("Nome"), QStringLiteral("Código")});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdFuncionarios"));
    grid_->setModel(model_);
    grid_->setSortingEnabled(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    QPushButton* all = button(QStringLiteral("Marcar Todos"), QStringLiteral("btnMarcar"));
    QPushButton* none = button(QStringLiteral("Desm. Todos"), QStringLiteral("btnDesmarcar"));
    bar->addStretch();
    QPushButton* addButton = button(QStringLiteral("Adicionar"), QStringLiteral("btnAdicionar"));
    QPushButton* close = button(QStringLiteral("Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    connect(search, &QPushButton::clicked, this, &TfrmPesqFuncHoraExtra::pesquisar);
    connect(all, &QPushButton::clicked, this, [this] { setAllTicked(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllTicked(false); });
    connect(addButton, &QPushButton::clicked, this, &TfrmPesqFuncHoraExtra::adicionar);
    // Fechar accepts the dialog; whatever was added has already gone to add_.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Tick items are not checkable, so this handler is the only way a click changes a tick; it
    // flips the state of the clicked row.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() != 0)
            return;
        QStandardItem* item = model_->item(index.row(), 0);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    resize(560, 460);
}

void TfrmPesqFuncHoraExtra::pesquisar()
{
    TFiltrosPesqFunc f;
    f.functions = funcoes_->text();
    f.exceptFunctions = filtroFuncoes_->currentIndex() == 1;
    f.departments = departamentos_->text();
    f.exceptDepartments = filtroDeptos_->currentIndex() == 1;
    QList<EmployeeItem> found;
    try {
        found = data_.SearchEmployees(f);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    model_->removeRows(0, model_->rowCount());
    for (const EmployeeItem& e : found) {
        auto* tick = new QStandardItem;
        // Not checkable stops the view from toggling the tick itself. The Checked state set below
        // is still displayed.
        tick->setCheckable(false);
        tick->setData(Qt::Checked, Qt::CheckStateRole);
        auto* code = new QStandardItem;
        code->setData(e.code, Qt::DisplayRole);
        model_->appendRow({tick, new QStandardItem(e.name), code});
    }
}

void TfrmPesqFuncHoraExtra::setAllTicked(bool ticked)
{
    for (int row = 0; row < model_->rowCount(); ++row)
        model_->item(row, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TfrmPesqFuncHoraExtra::adicionar()
{
    QList<EmployeeItem> ticked;
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->item(row, 0)->checkState() == Qt::Checked)
            ticked << EmployeeItem{model_->item(row, 2)->data(Qt::DisplayRole).toInt(), model_->item(row, 1)->text()};
    // Called even when nothing is ticked, with an empty list.
    add_(ticked);
}

}  // namespace overtime
