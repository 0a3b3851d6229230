#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace core {
class TdmPrinc;
}

namespace termination {

// "Nova Rescisão": picks the employee of a new termination.
class TfrmNovaRescisao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNovaRescisao(core::TdmPrinc& dm, QWidget* parent = nullptr);

    // Shows the dialog modally: the chosen code, or nothing.
    static std::optional<int> Pick(core::TdmPrinc& dm, QWidget* parent = nullptr);

    QLineEdit* funcionario() const { return funcionario_; }
    QLineEdit* nome() const { return nome_; }
    QLineEdit* funcao() const { return funcao_; }
    QLineEdit* departamento() const { return departamento_; }
    QPushButton* okButton() const { return ok_; }
    int code() const;

    void ok();
    void pesquisar();

private:
    void codeChanged();

    core::TdmPrinc& dm_;
    QLineEdit* funcionario_;
    QLineEdit* nome_;
    QLineEdit* funcao_;
    QLineEdit* departamento_;
    QPushButton* ok_;
};

}  // namespace termination
