/*
 * Builds a row of seven push buttons, re-emits their clicks as the bar's own signals, and keeps
 * the buttons enabled to match the screen's record state. setState is the only place the enabled
 * flags change, and the constructor starts in Browse. The bar also watches its parent widget's
 * close events: while the state is Edit or Insert, it asks for confirmation before the screen
 * closes.
 */
#include "core/RegisterButtonBar.h"

#include "core/Dialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace core {

RegisterButtonBar::RegisterButtonBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    novo_ = add(QStringLiteral("&Novo"), QStringLiteral("btnNovo"), &RegisterButtonBar::novoClicked);
    alterar_ = add(QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"), &RegisterButtonBar::alterarClicked);
    gravar_ = add(QStringLiteral("&Gravar"), QStringLiteral("btnGravar"), &RegisterButtonBar::gravarClicked);
    excluir_ = add(QStringLiteral("E&xcluir"), QStringLiteral("btnExcluir"), &RegisterButtonBar::excluirClicked);
    desistir_ = add(QStringLiteral("&Desistir"), QStringLiteral("btnDesistir"), &RegisterButtonBar::desistirClicked);
    pesquisar_ = add(QStringLiteral("&Pesquisar"), QStringLiteral("btnPesquisar"), &RegisterButtonBar::pesquisarClicked);
    fechar_ = add(QStringLiteral("&Fechar"), QStringLiteral("btnFechar"), &RegisterButtonBar::fecharClicked);
    layout->addStretch();
    setState(State::Browse);
    // Closing the screen (its title bar, "Fechar", the main window) while a
    // record is being edited asks first.
    if (parent)
        parent->installEventFilter(this);
}

QPushButton* RegisterButtonBar::add(const QString& caption, const QString& name, void (RegisterButtonBar::*signal)())
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Not auto-default, so a focused button does not become the default button that Enter presses.
    button->setAutoDefault(false);
    layout()->addWidget(button);
    // The member-signal pointer lets each button emit its own signal of the bar.
    connect(button, &QPushButton::clicked, this, signal);
    return button;
}

void RegisterButtonBar::setState(State state)
{
    state_ = state;
    // Browse allows starting a record, searching and closing. Edit and Insert allow only saving
    // and giving up, plus deleting in Edit, since an inserted record is not stored yet.
    const bool browsing = state == State::Browse;
    novo_->setEnabled(browsing);
    alterar_->setEnabled(browsing);
    pesquisar_->setEnabled(browsing);
    fechar_->setEnabled(browsing);
    gravar_->setEnabled(!browsing);
    desistir_->setEnabled(!browsing);
    excluir_->setEnabled(state == State::Edit);
}

const QString RegisterButtonBar::kUnsavedQuestion =
    QStringLiteral("As modificações não foram gravadas. Sair assim mesmo ?");

bool RegisterButtonBar::eventFilter(QObject* watched, QEvent* event)
{
    // Only the parent's close events are checked, and only outside Browse. Ignoring the event and
    // returning true keeps the screen open when the user declines; every other event passes on.
    if (event->type() == QEvent::Close && watched == parentWidget() && state_ != State::Browse
        && !Dialogs::Confirm(kUnsavedQuestion, parentWidget())) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace core
