/*
 * Builds the dependants dialog as a grid over the shared dependants set of the employee module,
 * showing name and birth date. Novo appends and posts a row at once and opens its name cell for
 * typing. Excluir removes the selected row after confirmation. Fechar, Esc and closing the window
 * all run the row checks and the comparison with the declared count. The dialog closes only when
 * these pass or when the operator confirms a differing count.
 */
#include "employees/TfrmCadDependentes.h"

#include "core/Dialogs.h"
#include "employees/DependantChecks.h"
#include "employees/TdmFuncionario.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace employees {

TfrmCadDependentes::TfrmCadDependentes(TdmFuncionario& data, const QString& employeeName, int declared,
                                       QWidget* parent)
    : QDialog(parent), data_(data), declared_(declared)
{
    setWindowTitle(QStringLiteral("Cadastro de Dependentes"));
    setObjectName(QStringLiteral("frmCadDependentes"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Funcionário:"), this));
    name_ = new QLabel(employeeName, this);
    name_->setObjectName(QStringLiteral("lblFuncionario"));
    top->addWidget(name_, 1);
    layout->addLayout(top);

    // The model reads the shared set directly, so rows added or removed through the set appear
    // after refresh().
    model_.setRecordSet(&data_.dependants());
    model_.setColumns({{QStringLiteral("NOME_FD"), QStringLiteral("Nome"), true},
                       {QStringLiteral("DTNASC_FD"), QStringLiteral("Dt. Nascimento"), true}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdDependentes"));
    grid_->setModel(&model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& caption, const QString& name) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    connect(add(QStringLiteral("&Novo"), QStringLiteral("btnNovo")), &QPushButton::clicked, this,
            &TfrmCadDependentes::novo);
    connect(add(QStringLiteral("E&xcluir"), QStringLiteral("btnExcluir")), &QPushButton::clicked, this,
            &TfrmCadDependentes::excluir);
    buttons->addStretch();
    connect(add(QStringLiteral("&Fechar"), QStringLiteral("btnFechar")), &QPushButton::clicked, this,
            &TfrmCadDependentes::fechar);
    layout->addLayout(buttons);
    resize(520, 320);
}

void TfrmCadDependentes::novo()
{
    data_.NewDependent();
    // Posting before the refresh puts the new row into the set the grid shows, as its last row.
    data_.dependants().post();
    model_.refresh();
    const QModelIndex name = model_.index(model_.rowCount() - 1, 0);
    grid_->setCurrentIndex(name);
    grid_->setFocus();
    grid_->edit(name);
}

void TfrmCadDependentes::excluir()
{
    core::RecordSet& dependants = data_.dependants();
    if (dependants.isEmpty())
        return;
    // With no current cell, the first row is taken.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    dependants.moveTo(row);
    const QString name = dependants.value(QStringLiteral("NOME_FD")).toString();
    if (!core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja excluir o dependente \"") + name
                                    + QStringLiteral("\" ? "),
                                this))
        return;
    dependants.remove();
    model_.refresh();
}

bool TfrmCadDependentes::fechar()
{
    // Leaving the grid posts the cell being typed.
    const QModelIndex current = grid_->currentIndex();
    grid_->setCurrentIndex(QModelIndex());
    grid_->setCurrentIndex(current);
    const core::RecordSet& dependants = data_.dependants();
    // An empty list skips both checks, so closing with no dependants never asks about the declared
    // count.
    if (!dependants.isEmpty()) {
        if (const auto failure = DependantChecks::rows(dependants)) {
            core::Dialogs::Error(failure->text, this);
            // A name failure selects column 0; a failure on any other field selects column 1, the
            // birth date.
            grid_->setCurrentIndex(model_.index(failure->row, failure->field == QLatin1String("NOME_FD") ? 0 : 1));
            return false;
        }
        // A differing count only asks the operator; answering no keeps the dialog open.
        if (DependantChecks::countDiffers(dependants, declared_)
            && !core::Dialogs::Confirm(QStringLiteral("A quantidade de dependentes cadastrado é diferente do total de "
                                                      "dependentes informado! Deseja continuar?"),
                                       this))
            return false;
    }
    // QDialog::reject is called directly because reject() is overridden to call fechar, which
    // would recurse.
    QDialog::reject();
    return true;
}

// Esc and the window's close button come here, so they go through the same checks.
void TfrmCadDependentes::reject() { fechar(); }

}  // namespace employees
