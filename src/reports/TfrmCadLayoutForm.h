#pragma once

#include "core/Search.h"
#include "core/TfrmBase.h"
#include "reports/TdmCadLayoutForm.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace core {
class RegisterButtonBar;
class TdmPrinc;
}  // namespace core

namespace reports {

// "Cadastro de Layout dos Fomulários": the form layout files of the current
// company. Browsing: "Novo", "Alterar", "Fechar"; editing (after "Novo" or
// "Alterar"): "Gravar", "Excluir", "Desistir"; "Pesquisar" in both.
// "Gerar Arquivo" writes the loaded layout to "Layout_Form".
class TfrmCadLayoutForm : public core::TfrmBase {
    Q_OBJECT
public:
    TfrmCadLayoutForm(core::TdmPrinc& dm, QWidget* parent = nullptr, const QString& programFolder = QString());
    ~TfrmCadLayoutForm() override;

    TdmCadLayoutForm& data() { return data_; }
    bool isEditing() const { return editing_; }

    // The buttons' actions.
    void novo();
    void alterar();
    void gravar();
    void excluir();
    void desistir();
    void pesquisar();
    void gerarArquivo();
    // What "Pesquisar" searches: "Pesquisa Layout de Formulários" over the
    // current company's layouts by description.
    static core::SearchRequest searchRequest();
    // Loads a layout as "Pesquisar" does after a choice.
    void load(int code);

    QLineEdit* codigo() const { return codigo_; }
    QLineEdit* descricao() const { return descricao_; }
    QLineEdit* nomeArquivo() const { return nomeArquivo_; }
    QLineEdit* arquivo() const { return arquivo_; }
    core::RegisterButtonBar* buttons() const { return buttons_; }
    QPushButton* gerar() const { return gerar_; }

private:
    void setEditing(bool editing);
    void showRow();
    void takeFields();

    core::TdmPrinc& dm_;
    TdmCadLayoutForm data_;
    QString programFolder_;
    bool editing_ = false;
    QLineEdit* codigo_;
    QLineEdit* descricao_;
    QLineEdit* nomeArquivo_;
    QLineEdit* arquivo_;
    QPushButton* escolher_;
    QPushButton* gerar_;
    core::RegisterButtonBar* buttons_;
};

}  // namespace reports
