/*
 * A frameless, centred login dialog that checks a user name and password through TDmAcesso. When
 * they match, it runs the optional connect hook with the user's name and then accepts. The hook's
 * result decides the outcome: no value keeps the dialog open for another try, while a value is
 * kept in connected_ and the dialog is accepted. loggedIn_, connected_ and userName_ hold the
 * result once the dialog is accepted.
 */
#include "core/TfrmLogin.h"

#include "core/Dialogs.h"
#include "core/TDmAcesso.h"
#include "core/Widgets.h"
#include "platform/firebird/Error.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

namespace core {

// today_ supplies the date passed to checkLogin on each attempt.
TfrmLogin::TfrmLogin(TDmAcesso& access, ConnectHook connectHook, const QString& versionText, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), access_(access), connect_(std::move(connectHook)),
      today_([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    // Only the window's own labels are white: the message boxes the login
    // opens are its children too and keep their normal colours.
    setStyleSheet(QStringLiteral("QDialog#frmLogin { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #1f4e79, stop:1 #2e75b6); } QDialog#frmLogin > QLabel { color: white; }"
                                 "QLabel#lblTitulo { font-size: 16pt; font-weight: bold; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Folha de Pagamento"), this);
    // lblTitulo is the object name that the style sheet above enlarges and bolds.
    title->setObjectName(QStringLiteral("lblTitulo"));
    top->addWidget(title);
    top->addStretch();
    auto* close = new QPushButton(QStringLiteral("X"), this);
    close->setObjectName(QStringLiteral("btnFecharLogin"));
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    close->setAutoDefault(false);
    // NoFocus keeps the X out of the tab order, so Tab moves only between the fields and Entrar.
    close->setFocusPolicy(Qt::NoFocus);
    top->addWidget(close);
    layout->addLayout(top);

    auto* form = new QFormLayout;
    usuario_ = new QLineEdit(this);
    usuario_->setObjectName(QStringLiteral("edtUsuario"));
    usuario_->setMaxLength(10);
    usuario_->setValidator(new UpperCaseValidator(usuario_));
    senha_ = new QLineEdit(this);
    senha_->setObjectName(QStringLiteral("edtSenha"));
    senha_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Usuário:"), usuario_);
    form->addRow(QStringLiteral("Senha:"), senha_);
    layout->addLayout(form);

    auto* enter = new QPushButton(QStringLiteral("Entrar"), this);
    enter->setObjectName(QStringLiteral("btnEntrar"));
    enter->setAutoDefault(false);
    layout->addWidget(enter);
    auto* version = new QLabel(QStringLiteral("Ultima Atualização: ") + versionText, this);
    version->setObjectName(QStringLiteral("lblVersao"));
    layout->addWidget(version);
    setFixedSize(420, 240);

    // Return in the user field moves to the password, and Return in the password field tries to
    // log in, like Entrar.
    connect(usuario_, &QLineEdit::returnPressed, senha_, qOverload<>(&QWidget::setFocus));
    connect(senha_, &QLineEdit::returnPressed, this, &TfrmLogin::tryLogin);
    connect(enter, &QPushButton::clicked, this, &TfrmLogin::tryLogin);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog is centred on the primary screen. On a 1920x1080 screen, the fixed 420x240 window
    // goes to (750, 420).
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

void TfrmLogin::keyPressEvent(QKeyEvent* event)
{
    // Escape rejects, with the same result as the X button.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter is handled by the fields themselves.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void TfrmLogin::tryLogin()
{
    // The name is upper-cased here as well as while typing, so lookups use capitals.
    const QString user = usuario_->text().toUpper();
    const QString password = senha_->text();
    try {
        // configure(true) runs on every attempt, before the empty-field checks, and a failure
        // there is shown like any other error.
        access_.configure(true);
        if (user.isEmpty()) {
            Dialogs::Information(QStringLiteral("O campo usuario deve ser preenchido!"), this);
            usuario_->setFocus();
            return;
        }
        if (password.isEmpty()) {
            Dialogs::Information(QStringLiteral("O campo senha deve ser preenchido!"), this);
            senha_->setFocus();
            return;
        }
        // checkLogin is given the date from today_ along with the credentials.
        if (!access_.checkLogin(user, password, today_())) {
            Dialogs::Error(QStringLiteral("Usuário ou Senha inválidos, verifique se foram digitados corretamente e "
                                          "tente outra vez."),
                           this);
            usuario_->setFocus();
            return;
        }
        const RecordSet row = access_.findUser(user);
        // The name passed to the hook comes from NOME_US, and is empty if the user row is not
        // found.
        const QString name = row.isEmpty() ? QString() : row.value(QStringLiteral("NOME_US")).toString();
        loggedIn_ = true;
        // Without a hook, the login counts as connected.
        const std::optional<bool> connected = connect_ ? connect_(name) : std::optional<bool>(true);
        if (!connected) {
            loggedIn_ = false;
            return;  // the driver's message was shown; try again
        }
        // A value of false is still accepted; only a missing value keeps the dialog open.
        connected_ = *connected;
        userName_ = name;
        accept();
    } catch (const fb::Error& e) {
        Dialogs::ShowError(e.message(), this);
    } catch (const std::exception& e) {
        Dialogs::ShowError(QString::fromUtf8(e.what()), this);
    }
}

}  // namespace core
