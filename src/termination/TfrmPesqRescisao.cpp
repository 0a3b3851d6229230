/*
 * Lists the current company's saved terminations, either all of them or one employee's, and
 * returns the ID of the row the user picks. The constructor loads the employee combo once and
 * keeps it in step with the code field. pesquisar() queries the database and fills the grid
 * together with ids_, a list whose index i holds the ID shown on grid row i. ok() reads the
 * current row back through ids_ into chosen_ and accepts. Pick() runs the dialog modally; when it
 * gets an employee code it first sets that employee and searches.
 */
#include "termination/TfrmPesqRescisao.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace termination {

TfrmPesqRescisao::TfrmPesqRescisao(core::TdmPrinc& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setWindowTitle(QStringLiteral("Pesquisa Rescisão"));
    setObjectName(QStringLiteral("frmPesqRescisao"));
    auto* layout = new QGridLayout(this);
    codigo_ = new QLineEdit(this);
    codigo_->setObjectName(QStringLiteral("edtFuncionario"));
    // The validator accepts only digits from 0 to 999999, and the field may be left empty.
    codigo_->setValidator(new QIntValidator(0, 999999, codigo_));
    codigo_->setMaximumWidth(90);
    funcionarios_ = new QComboBox(this);
    funcionarios_->setObjectName(QStringLiteral("cbFuncionario"));
    // The blank first item carries data 0 and means "no employee". Every lookup that misses falls
    // back to it through std::max(0, index).
    funcionarios_->addItem(QString(), 0);
    // Employees are read once, ordered by name. Each item's data is the code as an int, so
    // findData(int) can match it.
    const fb::ResultSet employees = dm_.connection().query(
        QStringLiteral("select nome_fu, codigo_fu from funcionario where empresa_fu = :EMPRESA order by nome_fu"),
        {{QStringLiteral("EMPRESA"), dm_.CurrentCompany}});
    for (const auto& row : employees.rows)
        funcionarios_->addItem(row[0].toString(), int(row[1].toInt()));
    auto* label = new QLabel(QStringLiteral("F&uncionário:"), this);
    label->setBuddy(codigo_);
    auto* search = new QPushButton(QStringLiteral("&Pesquisar"), this);
    search->setObjectName(QStringLiteral("btnPesquisar"));
    // Turned off so that pressing Enter in the code field does not fire Pesquisar.
    search->setAutoDefault(false);
    layout->addWidget(label, 0, 0);
    layout->addWidget(codigo_, 0, 1);
    layout->addWidget(funcionarios_, 0, 2);
    layout->addWidget(search, 0, 3);

    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("grdRescisoes"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Dt. Afastamento"), QStringLiteral("Funcionário")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("btnOk"));
    okButton->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("&Fechar"), this);
    close->setObjectName(QStringLiteral("btnFechar"));
    close->setAutoDefault(false);
    buttons->addWidget(okButton);
    buttons->addWidget(close);
    layout->addLayout(buttons, 2, 0, 1, 4);

    // Typing a code selects the name; choosing a name writes the code.
    connect(codigo_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typing "12" selects the item whose data is 12. An unknown code makes findData return -1,
        // and non-numeric text converts to 0; both end on the blank item at index 0.
        const int index = funcionarios_->findData(text.trimmed().toInt());
        funcionarios_->setCurrentIndex(std::max(0, index));
    });
    // activated fires only on a user choice and textEdited only on typing, so the two handlers
    // never trigger each other.
    connect(funcionarios_, &QComboBox::activated, this, [this](int index) {
        const int code = funcionarios_->itemData(index).toInt();
        codigo_->setText(code > 0 ? QString::number(code) : QString());
    });
    connect(search, &QPushButton::clicked, this, &TfrmPesqRescisao::pesquisar);
    connect(okButton, &QPushButton::clicked, this, &TfrmPesqRescisao::ok);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { ok(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 360);
}

void TfrmPesqRescisao::setEmployee(int code)
{
    codigo_->setText(code > 0 ? QString::number(code) : QString());
    // Code 0 or a code not in the list selects the blank item.
    funcionarios_->setCurrentIndex(std::max(0, funcionarios_->findData(code)));
}

void TfrmPesqRescisao::pesquisar()
{
    bool isNumber = false;
    // Empty text leaves isNumber false, so no employee filter is added and every termination of
    // the company is listed.
    const int employee = codigo_->text().trimmed().toInt(&isNumber);
    QString sql = QStringLiteral("SELECT F.NOME_FU, R.*\n"
                                 "FROM RESCISAO R\n"
                                 "LEFT JOIN FUNCIONARIO F ON F.CODIGO_FU = R.IDFUNCIONARIO_RE AND "
                                 "F.EMPRESA_FU = R.IDEMPRESA_RE\n"
                                 "WHERE R.IDEMPRESA_RE = :EMPRESA");
    fb::Params params{{QStringLiteral("EMPRESA"), dm_.CurrentCompany}};
    if (isNumber && employee > 0) {
        sql += QStringLiteral("\nand r.idfuncionario_re = :funcionario");
        params.set(QStringLiteral("funcionario"), employee);
    }
    sql += QStringLiteral("\norder by R.ID_RE");
    // The grid and ids_ are cleared before the query. On a database error the list stays empty and
    // ok() does nothing.
    grid_->setRowCount(0);
    ids_.clear();
    fb::ResultSet rows;
    try {
        rows = dm_.connection().query(sql, params);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // The date and ID columns come from R.*. Looking columns up by name keeps each one right
    // whatever order R.* returns them in.
    const int name = rows.columnIndex(QStringLiteral("NOME_FU"));
    const int separation = rows.columnIndex(QStringLiteral("DTAFASTAMENTO_RE"));
    const int id = rows.columnIndex(QStringLiteral("ID_RE"));
    grid_->setRowCount(int(rows.rows.size()));
    for (int row = 0; row < int(rows.rows.size()); ++row) {
        const auto& values = rows.rows[size_t(row)];
        grid_->setItem(row, 0, new QTableWidgetItem(core::BrFormat::valueText(values[size_t(separation)])));
        grid_->setItem(row, 1, new QTableWidgetItem(values[size_t(name)].toString()));
        ids_ << int(values[size_t(id)].toInt());
    }
    // Selecting the first row lets OK or Enter pick it without a click.
    if (!ids_.isEmpty())
        grid_->setCurrentCell(0, 0);
}

void TfrmPesqRescisao::ok()
{
    if (ids_.isEmpty())
        return;
    // With no current row, -1 becomes row 0.
    const int row = std::max(0, grid_->currentRow());
    // QList::value gives 0 for an index out of range, the same value Pick() returns on cancel.
    chosen_ = ids_.value(row);
    accept();
}

int TfrmPesqRescisao::Pick(core::TdmPrinc& dm, int employee, QWidget* parent)
{
    TfrmPesqRescisao dialog(dm, parent);
    // With a positive code the list is already filled when the dialog opens. Otherwise it stays
    // empty until the user searches.
    if (employee > 0) {
        dialog.setEmployee(employee);
        dialog.pesquisar();
    }
    // Closing or pressing Fechar returns 0.
    return dialog.exec() == QDialog::Accepted ? dialog.chosenId() : 0;
}

}  // namespace termination
