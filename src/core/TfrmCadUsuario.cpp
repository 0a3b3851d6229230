/*
 * Lists the users of the access database in a grid and lets them be added, deleted or given a new
 * password. The window owns a TDmAcesso built from the configuration, and reload opens its users
 * into model_. Each action either opens TfrmCadUsuarioSenha on that same access object or deletes
 * through it, then refreshes the grid.
 */
#include "core/TfrmCadUsuario.h"

#include "core/Dialogs.h"
#include "core/TfrmCadUsuarioSenha.h"
#include "core/Widgets.h"
#include "platform/firebird/Error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace core {

namespace {
// This message is shown both when only one user is left before asking and when deleteUser itself
// refuses.
const QString kLastUserMessage = QStringLiteral("O último usuário não pode ser excluído: ninguém mais conseguiria entrar.");
}

TfrmCadUsuario::TfrmCadUsuario(const AppConfig& config, QWidget* parent)
    : TfrmBase(parent), access_(std::make_unique<TDmAcesso>(config))
{
    setWindowTitle(QStringLiteral("Cadastro de Usuário"));
    setObjectName(QStringLiteral("frmCadUsuario"));
    auto* layout = new QHBoxLayout(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdUsuarios"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setModel(&model_);
    layout->addWidget(grid_, 1);
    auto* buttons = new QVBoxLayout;
    // Each button added through AddButton is connected straight to its member slot.
    auto add = [&](const QString& caption, const QString& name, void (TfrmCadUsuario::*slot)()) {
        connect(AddButton(buttons, this, caption, name), &QPushButton::clicked, this, slot);
    };
    add(QStringLiteral("Novo Usuario"), QStringLiteral("btnNovoUsuario"), &TfrmCadUsuario::newUser);
    add(QStringLiteral("Excluir Usuario"), QStringLiteral("btnExcluirUsuario"), &TfrmCadUsuario::deleteUser);
    add(QStringLiteral("Alterar Senha"), QStringLiteral("btnAlterarSenha"), &TfrmCadUsuario::changePassword);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("btnFechar"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(); });
    buttons->addWidget(close);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(420, 300);

    // The access object is configured before reload opens the users through it.
    access_->configure(false);
    reload();
}

void TfrmCadUsuario::reload()
{
    try {
        access_->openUsers();
        model_.setRecordSet(&access_->users());
        model_.setColumns({{QStringLiteral("NOME_US"), QStringLiteral("Usuário"), false}});
        // Selecting the first row gives selectedUser a current index right away.
        if (access_->users().rowCount() > 0)
            grid_->selectRow(0);
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
}

QString TfrmCadUsuario::selectedUser() const
{
    const QModelIndex index = grid_->currentIndex();
    // An empty name means nothing is selected, and the actions treat it as nothing to do.
    if (!index.isValid() || !access_->users().isActive())
        return QString();
    // The grid's model sits directly on the users with no proxy, so the view row is also the
    // record row.
    return access_->users().valueAt(index.row(), access_->users().fieldIndex(QStringLiteral("NOME_US"))).toString();
}

void TfrmCadUsuario::newUser()
{
    TfrmCadUsuarioSenha dialog(*access_, TfrmCadUsuarioSenha::Mode::NewUser, QString(), this);
    dialog.exec();
    // The grid is refreshed whether the dialog was accepted or cancelled.
    model_.refresh();
}

void TfrmCadUsuario::changePassword()
{
    const QString user = selectedUser();
    if (user.isEmpty())
        return;
    TfrmCadUsuarioSenha dialog(*access_, TfrmCadUsuarioSenha::Mode::ChangePassword, user, this);
    dialog.exec();
    model_.refresh();
}

void TfrmCadUsuario::deleteUser()
{
    const QString user = selectedUser();
    if (user.isEmpty())
        return;
    try {
        // The count is checked before the confirmation, so no question is asked for a deletion
        // that would be refused; a read error ends the action.
        if (access_->userCount() <= 1) {
            Dialogs::Warning(kLastUserMessage, this);
            return;
        }
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
        return;
    }
    if (!Dialogs::Confirm(QStringLiteral("Tem certeza que deseja excluir o usuario \"") + user + QStringLiteral(" ?"),
                          this))
        return;
    try {
        // A false result is reported with the same last-user message.
        if (!access_->deleteUser(user))
            Dialogs::Warning(kLastUserMessage, this);
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    }
    // This runs after every outcome that reaches it, so the grid shows the users as they are now.
    model_.refresh();
}

}  // namespace core
