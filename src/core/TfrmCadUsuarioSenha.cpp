/*
 * A dialog for the user register with two modes. When adding a user, the first field is the user
 * name; when changing the password of a given user, it is the current password. confirm runs the
 * checks for the mode, and each failing check shows a message and focuses its field through
 * refuse. The dialog closes as accepted only after TDmAcesso has stored the user or the password.
 */
#include "core/TfrmCadUsuarioSenha.h"

#include "core/Dialogs.h"
#include "core/TDmAcesso.h"
#include "core/Widgets.h"
#include "platform/firebird/Error.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace core {

TfrmCadUsuarioSenha::TfrmCadUsuarioSenha(TDmAcesso& access, Mode mode, const QString& user, QWidget* parent)
    : QDialog(parent), access_(access), mode_(mode), user_(user)
{
    const bool newUser = mode == Mode::NewUser;
    setWindowTitle(newUser ? QStringLiteral("Novo Usuario") : QStringLiteral("Alterar Senha"));
    setObjectName(QStringLiteral("frmCadUsuarioSenha"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    first_ = new QLineEdit(this);
    first_->setObjectName(QStringLiteral("edtUsuario"));
    second_ = new QLineEdit(this);
    second_->setObjectName(QStringLiteral("edtSenha"));
    repetition_ = new QLineEdit(this);
    repetition_->setObjectName(QStringLiteral("edtRepetirSenha"));
    // New user names are at most 10 characters and pass through UpperCaseValidator; in the other
    // mode this field holds the current password, up to 20 characters.
    if (newUser) {
        first_->setMaxLength(10);
        first_->setValidator(new UpperCaseValidator(first_));
    } else {
        first_->setEchoMode(QLineEdit::Password);
        first_->setMaxLength(20);
    }
    for (QLineEdit* e : {second_, repetition_}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(20);
    }
    form->addRow(newUser ? QStringLiteral("Usuário:") : QStringLiteral("Senha Atual:"), first_);
    form->addRow(newUser ? QStringLiteral("Senha:") : QStringLiteral("Nova Senha:"), second_);
    form->addRow(QStringLiteral("Repetir Senha:"), repetition_);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmCadUsuarioSenha::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns false so that each check can end with return refuse(...).
bool TfrmCadUsuarioSenha::refuse(const QString& text, QLineEdit* field)
{
    Dialogs::Information(text, this);
    field->setFocus();
    return false;
}

bool TfrmCadUsuarioSenha::checkNewUser()
{
    // Checks run in field order, and only the first failure is reported.
    if (first_->text().isEmpty())
        return refuse(QStringLiteral("Digite o nome de usuário!"), first_);
    if (second_->text().isEmpty())
        return refuse(QStringLiteral("Digite a senha do usuário!"), second_);
    if (repetition_->text().isEmpty())
        return refuse(QStringLiteral("Digite a senha do campo repetir senha!"), repetition_);
    if (second_->text() != repetition_->text())
        return refuse(QStringLiteral("Os campos Senha e Repetir Senha devem ser iguais!"), repetition_);
    // The name is upper-cased for the lookup, as it is when confirm adds it, so the typed name and
    // the stored one compare in the same case.
    if (!access_.findUser(first_->text().toUpper()).isEmpty())
        return refuse(QStringLiteral("Já existe um usuário com esse nome de usuário!"), first_);
    return true;
}

bool TfrmCadUsuarioSenha::checkChangePassword()
{
    if (first_->text().isEmpty())
        return refuse(QStringLiteral("Digite sua senha antiga!"), first_);
    if (second_->text().isEmpty())
        return refuse(QStringLiteral("Digite a nova senha!"), second_);
    if (repetition_->text().isEmpty())
        return refuse(QStringLiteral("Digite a senha do campo repetir senha!"), repetition_);
    if (second_->text() != repetition_->text())
        return refuse(QStringLiteral("Os campos Senha e Repetir Senha devem ser iguais!"), repetition_);
    // For a user that is not found the stored password is empty, and passwordMatches decides on
    // that.
    const RecordSet row = access_.findUser(user_);
    const QString stored = row.isEmpty() ? QString() : row.value(QStringLiteral("SENHA_US")).toString();
    // The current password is verified for user_, the name given to the constructor.
    if (!access_.passwordMatches(user_, first_->text(), stored))
        return refuse(QStringLiteral("Senha Inválida! Verifique se digitou a senha do usuário corretamente."), first_);
    return true;
}

void TfrmCadUsuarioSenha::confirm()
{
    // findUser and passwordMatches inside the checks can throw too, so they share this try.
    try {
        if (mode_ == Mode::NewUser) {
            if (!checkNewUser())
                return;
            access_.addUser(first_->text().toUpper(), second_->text());
        } else {
            if (!checkChangePassword())
                return;
            access_.changePassword(user_, second_->text());
        }
        // accept runs only after the store has succeeded; on an error the dialog stays open with
        // what was typed.
        accept();
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

}  // namespace core
