#pragma once

#include <QWidget>

class QPushButton;

namespace core {

// The button bar of the register screens: "Novo", "Alterar", "Gravar",
// "Excluir", "Desistir", "Pesquisar", "Fechar", enabled by the record state.
class RegisterButtonBar : public QWidget {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    explicit RegisterButtonBar(QWidget* parent = nullptr);

    void setState(State state);
    State state() const { return state_; }

    // Asked when the screen closes while a record is being edited.
    static const QString kUnsavedQuestion;

    QPushButton* novo() const { return novo_; }
    QPushButton* alterar() const { return alterar_; }
    QPushButton* gravar() const { return gravar_; }
    QPushButton* excluir() const { return excluir_; }
    QPushButton* desistir() const { return desistir_; }
    QPushButton* pesquisar() const { return pesquisar_; }
    QPushButton* fechar() const { return fechar_; }

signals:
    void novoClicked();
    void alterarClicked();
    void gravarClicked();
    void excluirClicked();
    void desistirClicked();
    void pesquisarClicked();
    void fecharClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* add(const QString& caption, const QString& name, void (RegisterButtonBar::*signal)());

    State state_ = State::Browse;
    QPushButton* novo_;
    QPushButton* alterar_;
    QPushButton* gravar_;
    QPushButton* excluir_;
    QPushButton* desistir_;
    QPushButton* pesquisar_;
    QPushButton* fechar_;
};

}  // namespace core
