/*
 * Declares the calculated-field register form. Public accessors expose its widgets and
 * loadTypedCode can be called directly, while the private slots connected to the button bar drive
 * the store and switch the editing mode.
 */
#pragma once

#include "calculation/CalculatedFieldStore.h"
#include "core/TfrmBase.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace core {
class RegisterButtonBar;
class TdmPrinc;
}

namespace calculation {

class TFuncoes;

// "Cadastro de Campos Calculados": the register of the calculated fields
// of the current company, over the main data module's record set.
class TfrmCadCampoCalculado : public core::TfrmBase {
    Q_OBJECT
public:
    TfrmCadCampoCalculado(core::TdmPrinc& dm, TFuncoes& funcoes, QWidget* parent = nullptr);
    ~TfrmCadCampoCalculado() override;

    QLineEdit* codigo() const { return codigo_; }
    QLineEdit* descricao() const { return descricao_; }
    QPlainTextEdit* campoQtde() const { return qtde_; }
    QPlainTextEdit* campoValor() const { return valor_; }
    QPushButton* gerarQtde() const { return gerarQtde_; }
    QPushButton* gerarValor() const { return gerarValor_; }
    QCheckBox* multiplicar() const { return multiplicar_; }
    core::RegisterButtonBar* buttons() const { return buttons_; }

    static QString notFoundMessage() { return QStringLiteral("Campo não encontrado!"); }

    // Leaving "Código": loads the field typed there.
    void loadTypedCode();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void novo();
    void alterar();
    void gravar();
    void desistir();
    void excluir();
    void pesquisar();
    void gerarFormula(QPlainTextEdit* memo);
    void showRow();
    void clearFields();
    void setEditing(bool editing);

    // These are held as references and not owned, so the data module and TFuncoes must outlive the
    // form.
    core::TdmPrinc& dm_;
    TFuncoes& funcoes_;
    CalculatedFieldStore store_;
    QLineEdit* codigo_;
    QLineEdit* descricao_;
    QPlainTextEdit* qtde_;
    QPlainTextEdit* valor_;
    QPushButton* gerarQtde_;
    QPushButton* gerarValor_;
    QCheckBox* multiplicar_;
    core::RegisterButtonBar* buttons_;
    // The code text last loaded or shown; when loadTypedCode sees the same text again, it does not
    // reload.
    QString lastLoadedCode_;
};

}  // namespace calculation
