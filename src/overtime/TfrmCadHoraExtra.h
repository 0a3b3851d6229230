/*
 * Declares the single-record overtime form, a core::TfrmBase window that keeps a reference to the
 * shared TdmPrinc and owns its own TdmHoraExtra by value, so that data module is created and
 * destroyed with the form. Accessors hand out each widget pointer and the data module, so callers
 * can fill and read the form without walking its layout. The register operations and the
 * field-exit handlers are public so they can be driven directly; of the register operations only
 * gravar reports an outcome, as a bool.
 */
#pragma once

#include "core/TfrmBase.h"
#include "overtime/TdmHoraExtra.h"

// Forward declarations are enough because the class only stores pointers to these widgets; any
// file that calls their members must include the full Qt headers.
class QComboBox;
class QLineEdit;

namespace core {
class RegisterButtonBar;
}

namespace overtime {

// "Cadastro de Hora Extra": one overtime record of an employee, day and
// percentage at a time.
class TfrmCadHoraExtra : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCadHoraExtra(core::TdmPrinc& dm, QWidget* parent = nullptr);

    TdmHoraExtra& data() { return data_; }
    core::RegisterButtonBar* buttons() const { return buttons_; }
    QLineEdit* funcionario() const { return funcionario_; }
    QLineEdit* nome() const { return nome_; }
    QLineEdit* dataHe() const { return data_he_; }
    QLineEdit* percentual() const { return percentual_; }
    QLineEdit* horaInicial() const { return horaIni_; }
    QLineEdit* horaFinal() const { return horaFim_; }
    QComboBox* tipo() const { return tipo_; }
    QLineEdit* credito() const { return credito_; }
    QLineEdit* debito() const { return debito_; }
    QLineEdit* observacao() const { return obs_; }
    QLineEdit* valor() const { return valor_; }

    void novo();
    void alterar();
    bool gravar();
    void excluir();
    void desistir();
    void pesquisar();
    // Loads the record chosen in "Pesquisa Horas" and starts changing it.
    void loadChoice(int employee, int percentage, const QDate& date);

    // Field exits, also driven by the tests.
    void employeeLeft();
    void dateLeft();
    void percentageLeft();
    void timeLeft(QLineEdit* box);
    void hoursLeft(QLineEdit* box);
    void computePeriod();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool inEdit() const;
    void setBrowse();
    void setEditing(bool keyEditable);
    void showRecord();
    void showValue();
    void clearFields();
    void focusField(const QString& field);

    // A reference, not owned: the TdmPrinc passed to the constructor must outlive this form.
    core::TdmPrinc& dm_;
    TdmHoraExtra data_;
    core::RegisterButtonBar* buttons_;
    QLineEdit* funcionario_;
    QWidget* pickEmployee_;
    QLineEdit* nome_;
    QLineEdit* data_he_;
    QLineEdit* percentual_;
    QLineEdit* horaIni_;
    QLineEdit* horaFim_;
    QComboBox* tipo_;
    QLineEdit* credito_;
    QLineEdit* debito_;
    QLineEdit* obs_;
    QLineEdit* valor_;
    QList<QWidget*> topFields_;
    QList<QWidget*> bodyFields_;
    bool loading_ = false;
};

}  // namespace overtime
