#pragma once

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QLabel;

namespace core {

class TDmAcesso;

// The login window: user name and password checked against the access
// database. Esc or the close image ends the program.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    // Called with the accepted user's stored name (empty for the support
    // user without a row); returns whether the start-up got connected, or
    // std::nullopt when the connection failed and the window stays open.
    using ConnectHook = std::function<std::optional<bool>(const QString& userName)>;

    TfrmLogin(TDmAcesso& access, ConnectHook connect, const QString& versionText, QWidget* parent = nullptr);

    bool loggedIn() const { return loggedIn_; }
    bool connected() const { return connected_; }
    const QString& userName() const { return userName_; }

    QLineEdit* usuario() const { return usuario_; }
    QLineEdit* senha() const { return senha_; }
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    void tryLogin();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TDmAcesso& access_;
    ConnectHook connect_;
    std::function<QDate()> today_;
    QLineEdit* usuario_;
    QLineEdit* senha_;
    bool loggedIn_ = false;
    bool connected_ = false;
    QString userName_;
};

}  // namespace core
