/*
 * A modal dialog that asks for the employee code of a new termination. Each change to the code
 * field rereads the employee and fills the read-only name, function and department fields. The
 * search button only writes the chosen code into that field, which triggers the same reread. OK
 * accepts only when the code is positive and the name field is filled. Pick returns that code, or
 * nothing when the dialog is cancelled.
 */
#include "termination/TfrmNovaRescisao.h"

#include "core/Dialogs.h"
#include "core/EmployeeData.h"
#include "core/TdmPrinc.h"
#include "employees/TfrmPesqFuncionario.h"
#include "platform/firebird/Error.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace termination {

namespace {

QLineEdit* readOnly(QWidget* parent, const QString& name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    // NoFocus keeps these display-only fields out of the tab order.
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

}  // namespace

TfrmNovaRescisao::TfrmNovaRescisao(core::TdmPrinc& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setWindowTitle(QStringLiteral("Nova Rescisão"));
    setObjectName(QStringLiteral("frmNovaRescisao"));
    auto* grid = new QGridLayout(this);
    funcionario_ = new QLineEdit(this);
    funcionario_->setObjectName(QStringLiteral("edtFuncionario"));
    // The validator limits typing to whole numbers from 0 to 999999, and code() still treats 0 and
    // empty text as no employee.
    funcionario_->setValidator(new QIntValidator(0, 999999, funcionario_));
    auto* search = new QPushButton(QStringLiteral("..."), this);
    search->setObjectName(QStringLiteral("btnPesqFuncionario"));
    // This button is not an auto-default, so Enter in the code field reaches the default OK button
    // instead of opening the search.
    search->setAutoDefault(false);
    nome_ = readOnly(this, QStringLiteral("edtNome"));
    funcao_ = readOnly(this, QStringLiteral("edtFuncao"));
    departamento_ = readOnly(this, QStringLiteral("edtDepartamento"));
    auto* label = new QLabel(QStringLiteral("&Funcionário"), this);
    label->setBuddy(funcionario_);
    grid->addWidget(label, 0, 0);
    grid->addWidget(funcionario_, 0, 1);
    grid->addWidget(search, 0, 2);
    grid->addWidget(nome_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Função"), this), 1, 0);
    grid->addWidget(funcao_, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Departamento"), this), 2, 0);
    grid->addWidget(departamento_, 2, 1, 1, 3);
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("btnOk"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 4);

    connect(funcionario_, &QLineEdit::textChanged, this, &TfrmNovaRescisao::codeChanged);
    connect(search, &QPushButton::clicked, this, &TfrmNovaRescisao::pesquisar);
    connect(ok_, &QPushButton::clicked, this, &TfrmNovaRescisao::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 140);
}

int TfrmNovaRescisao::code() const
{
    // Empty, non-numeric and non-positive text all give 0, which the checks in ok treat as no
    // employee chosen.
    bool ok = false;
    const int value = funcionario_->text().trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

void TfrmNovaRescisao::codeChanged()
{
    // When the code is 0 or the read fails, the default-constructed record is shown in place of
    // the previous employee's data.
    core::TRegDadosFunc data;
    if (code() > 0) {
        try {
            data = core::ReadEmployeeData(dm_, code());
        } catch (const fb::Error& e) {
            core::Dialogs::ShowError(e.message(), this);
        }
    }
    nome_->setText(data.name);
    funcao_->setText(data.functionDescription);
    departamento_->setText(data.departmentDescription);
}

void TfrmNovaRescisao::pesquisar()
{
    // Setting the text fires textChanged, so codeChanged reads and shows the chosen employee.
    if (const auto chosen = employees::TfrmPesqFuncionario::PickEmployee(dm_.connection(), dm_.CurrentCompany, this))
        funcionario_->setText(QString::number(*chosen));
}

void TfrmNovaRescisao::ok()
{
    if (code() == 0) {
        core::Dialogs::Error(QStringLiteral("É necessário escolher um funcionário!"), this);
        funcionario_->setFocus();
        return;
    }
    // The name field was filled by codeChanged for the current code, so an empty field means no
    // name was read for it.
    if (nome_->text().isEmpty()) {
        core::Dialogs::Error(QStringLiteral("Funcionário não encontrado!"), this);
        funcionario_->setFocus();
        return;
    }
    accept();
}

std::optional<int> TfrmNovaRescisao::Pick(core::TdmPrinc& dm, QWidget* parent)
{
    TfrmNovaRescisao dialog(dm, parent);
    // The dialog is accepted only after the checks in ok pass, so an accepted dialog yields a
    // positive code.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.code();
}

}  // namespace termination
