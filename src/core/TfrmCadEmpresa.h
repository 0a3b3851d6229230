#pragma once

#include "core/FieldBinder.h"
#include "core/RegisterButtonBar.h"
#include "core/TfrmBase.h"

class QComboBox;
class QLineEdit;

namespace core {

class TdmPrinc;

// "Cadastro de Empresas": the company register. Changing a company here does
// not change the current company.
class TfrmCadEmpresa : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCadEmpresa(TdmPrinc& dm, QWidget* parent = nullptr);

    RegisterButtonBar* buttons() const { return buttons_; }
    QLineEdit* field(const QString& column) const;
    QComboBox* uf() const { return uf_; }

    void novo();
    void pesquisar();
    // Loads a company (what "Pesquisar" does after the choice).
    void load(int code);
    void alterar();
    void gravar();
    void excluir();
    void desistir();

signals:
    // The company deleted was the current one: another must be chosen.
    void currentCompanyDeleted();

private:
    void showPhone();
    bool masksComplete();
    void showCompany(int code, bool inserting);
    // The fields from the row, the CNPJ with its mask.
    void loadFields(const RecordSet& company);
    // The typed CNPJ: right check digits and no other company with it (a
    // message and the focus on the field otherwise).
    bool checkCnpj(RecordSet& company, bool inserting);
    void setEditing(RegisterButtonBar::State state);

    TdmPrinc& dm_;
    RegisterButtonBar* buttons_;
    FieldBinder binder_;
    QHash<QString, QLineEdit*> fields_;
    QComboBox* uf_;
    bool protectedFields_ = false;
};

}  // namespace core
