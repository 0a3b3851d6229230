/*
 * Builds and runs the "Pesquisa Horas" dialog. The user enters a date range, a percentage and an
 * employee code list with an only/except choice, then runs the search. pesquisar() turns those
 * fields into a TFiltrosPesqHoras, asks TdmHoraExtra::SearchHours for rows and refills a
 * six-column read-only model. ok() reads the current row back into choice_ and accepts the dialog,
 * so a caller checks hasChoice() before using choice() after exec().
 */
#include "overtime/TfrmPesqHoras.h"

#include "calculation/HourText.h"
#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/Search.h"
#include "core/TfrmPesquisa.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace overtime {

TfrmPesqHoras::TfrmPesqHoras(TdmHoraExtra& data, QWidget* parent) : QDialog(parent), data_(data)
{
    setWindowTitle(QStringLiteral("Pesquisa Horas"));
    setObjectName(QStringLiteral("frmPesqHoras"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    dataIni_ = new QLineEdit(this);
    dataIni_->setObjectName(QStringLiteral("edtDataInicial"));
    dataFim_ = new QLineEdit(this);
    dataFim_->setObjectName(QStringLiteral("edtDataFinal"));
    // Both date fields use the dd/mm/yyyy mask, so pesquisar() always hands BrFormat::parseDate
    // text in that shape, with '_' in any empty position.
    for (QLineEdit* e : {dataIni_, dataFim_})
        e->setInputMask(QStringLiteral("00/00/0000;_"));
    percentual_ = new QLineEdit(this);
    percentual_->setObjectName(QStringLiteral("edtPercentual"));
    // The percentage field takes only integers from 0 to 999. An empty field makes toInt() return
    // 0 in pesquisar().
    percentual_->setValidator(new QIntValidator(0, 999, percentual_));
    funcionarios_ = new QLineEdit(this);
    funcionarios_->setObjectName(QStringLiteral("edtFuncionarios"));
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("btnFuncionarios"));
    pick->setAutoDefault(false);
    filtro_ = new QComboBox(this);
    filtro_->setObjectName(QStringLiteral("cbFuncionarios"));
    filtro_->addItems({QStringLiteral("Apenas Funcionário"), QStringLiteral("Exceto Funcionário")});
    auto* search = new QPushButton(QStringLiteral("&Pesquisar"), this);
    search->setObjectName(QStringLiteral("btnPesquisar"));
    search->setAutoDefault(false);
    top->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    top->addWidget(dataIni_, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Final"), this), 0, 2);
    top->addWidget(dataFim_, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Percentual"), this), 0, 4);
    top->addWidget(percentual_, 0, 5);
    top->addWidget(filtro_, 1, 0, 1, 2);
    top->addWidget(funcionarios_, 1, 2, 1, 3);
    top->addWidget(pick, 1, 5);
    top->addWidget(search, 1, 6);
    layout->addLayout(top);

    model_ = new QStandardItemModel(0, 6, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Func."), QStringLiteral("Nome"),
                                       QStringLiteral("%"), QStringLiteral("Debito"), QStringLiteral("Credito")});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdHoras"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("btnOK"));
    okButton->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setAutoDefault(false);
    bar->addWidget(okButton);
    bar->addWidget(cancel);
    layout->addLayout(bar);

    connect(search, &QPushButton::clicked, this, &TfrmPesqHoras::pesquisar);
    connect(okButton, &QPushButton::clicked, this, &TfrmPesqHoras::ok);
    connect(grid_, &QTableView::doubleClicked, this, &TfrmPesqHoras::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The "..." button opens the generic search over FUNCIONARIO, limited to the current company
    // and to rows with STATUS_FU = 'A'. The chosen CODIGO_FU is added to the existing list through
    // appendCode instead of replacing it.
    connect(pick, &QPushButton::clicked, this, [this] {
        core::SearchRequest request;
        request.title = QStringLiteral("Pesquisa");
        request.table = QStringLiteral("FUNCIONARIO");
        request.columns = {QStringLiteral("CODIGO_FU"), QStringLiteral("NOME_FU")};
        request.searchColumn = QStringLiteral("NOME_FU");
        request.companyColumn = QStringLiteral("EMPRESA_FU");
        request.extraConditions = {QStringLiteral(" and STATUS_FU = 'A'")};
        core::TfrmPesquisa dialog(data_.connection(), request, data_.company(), this);
        if (dialog.exec() == QDialog::Accepted && dialog.hasChoice())
            funcionarios_->setText(core::TPesquisas::appendCode(funcionarios_->text(),
                                                               dialog.chosen(QStringLiteral("CODIGO_FU")).toString()));
    });
    resize(640, 420);
}

void TfrmPesqHoras::pesquisar()
{
    TFiltrosPesqHoras f;
    f.start = core::BrFormat::parseDate(dataIni_->text());
    f.end = core::BrFormat::parseDate(dataFim_->text());
    // Index 1 of the combo is "Exceto Funcionário", so any other index means the list is used as
    // an "only these" filter.
    f.percentage = percentual_->text().toInt();
    f.employees = funcionarios_->text();
    f.exceptEmployees = filtro_->currentIndex() == 1;
    fb::ResultSet rows;
    // A RuleError is a business-rule rejection. It is shown as a warning and focus goes to the
    // employee list, where the error is most likely. A database error gets the error dialog
    // instead. In both cases the previous results stay in the grid, because the model is cleared
    // only after a successful search.
    try {
        rows = data_.SearchHours(f);
    } catch (const payroll::RuleError& e) {
        core::Dialogs::Warning(e.text(), this);
        funcionarios_->setFocus();
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    model_->removeRows(0, model_->rowCount());
    // A zero in the debit or credit column gives an empty cell instead of a formatted zero time.
    // Any other value is passed to SecondsToText as a count of seconds.
    auto hours = [](const fb::Value& v) { return v.toInt() == 0 ? QString() : calculation::SecondsToText(v.toInt()); };
    for (const auto& r : rows.rows) {
        // Result columns are not in display order. Column 0 is the date, 1 the employee code, 5
        // the name, 2 the percentage, 3 the debit and 4 the credit.
        QList<QStandardItem*> items{new QStandardItem(core::BrFormat::date(r[0].toDate())),
                                    new QStandardItem(r[1].toString()), new QStandardItem(r[5].toString()),
                                    new QStandardItem(r[2].toString()), new QStandardItem(hours(r[3])),
                                    new QStandardItem(hours(r[4]))};
        // The date is also stored as a QDate in UserRole, so ok() gets it back without parsing the
        // formatted text.
        items[0]->setData(r[0].toDate(), Qt::UserRole);
        model_->appendRow(items);
    }
    // Selecting the first row lets OK or Enter take a result straight away without a click.
    if (model_->rowCount() > 0)
        grid_->selectRow(0);
}

void TfrmPesqHoras::ok()
{
    // With no rows the dialog stays open and chosen_ stays false.
    if (model_->rowCount() == 0)
        return;
    // If no cell is current, the first row is used.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    choice_.date = model_->item(row, 0)->data(Qt::UserRole).toDate();
    choice_.employee = model_->item(row, 1)->text().toInt();
    // Employee and percentage are read back from the cell text. A non-numeric cell gives 0.
    choice_.percentage = model_->item(row, 3)->text().toInt();
    chosen_ = true;
    accept();
}

}  // namespace overtime
