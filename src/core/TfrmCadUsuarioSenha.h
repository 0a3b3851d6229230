#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace core {

class TDmAcesso;

// The dialog of the user register, in its two forms: "Novo Usuario" and
// "Alterar Senha".
class TfrmCadUsuarioSenha : public QDialog {
    Q_OBJECT
public:
    enum class Mode { NewUser, ChangePassword };

    TfrmCadUsuarioSenha(TDmAcesso& access, Mode mode, const QString& user = QString(), QWidget* parent = nullptr);

    QLineEdit* first() const { return first_; }
    QLineEdit* second() const { return second_; }
    QLineEdit* repetition() const { return repetition_; }

    void confirm();

private:
    bool checkNewUser();
    bool checkChangePassword();
    bool refuse(const QString& text, QLineEdit* field);

    TDmAcesso& access_;
    Mode mode_;
    QString user_;
    QLineEdit* first_;
    QLineEdit* second_;
    QLineEdit* repetition_;
};

}  // namespace core
