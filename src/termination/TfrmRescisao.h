/*
 * Declares the termination screen. It owns a TdmRescisao and keeps a reference to the main
 * core::TdmPrinc. The employee and termination choices come from replaceable picker callbacks.
 * Printing goes through a TextPrinter, either to a preview or to a TextOutput sink, or through a
 * ReportUi. The screen switches between browsing and an editing phase, which is either Information
 * or Items. The public accessors hand out the widgets, model and data module, so every action can
 * be driven without a person at the screen.
 */
#pragma once

#include "core/TfrmBase.h"
#include "platform/textprinter/TextPrinter.h"
#include "termination/TdmRescisao.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace core {
class TdmPrinc;
}
namespace payroll {
class RuleError;
}
namespace reports {
class ReportUi;
}

namespace termination {

class ItemGridModel;

// "Rescisão Contratual": a termination created for an employee, calculated,
// adjusted item by item, saved, deleted and printed.
class TfrmRescisao : public core::TfrmBase {
    Q_OBJECT
public:
    // A default Clock is passed on as an empty value; what an empty Clock means is up to
    // TdmRescisao.
    explicit TfrmRescisao(core::TdmPrinc& dm, TdmRescisao::Clock clock = {}, QWidget* parent = nullptr);

    // The dialogs, replaceable: "Nova Rescisão" answers an employee code,
    // "Pesquisa Rescisão" a termination code (0: none) for an employee (0: all).
    using EmployeePicker = std::function<std::optional<int>()>;
    using TerminationPicker = std::function<int(int employee)>;
    void setEmployeePicker(EmployeePicker picker) { pickEmployee_ = std::move(picker); }
    void setTerminationPicker(TerminationPicker picker) { pickTermination_ = std::move(picker); }
    // Sends dot-matrix jobs straight to `output` instead of the preview.
    void setPrintOutput(std::shared_ptr<textprinter::TextOutput> output) { output_ = std::move(output); }
    // The report component's windows (null: the real ones).
    void setReportUi(reports::ReportUi* ui) { reportUi_ = ui; }
    // Returns a reference into printer_, so after a dot-matrix print the produced text can be read
    // back; it is only valid while the screen lives.
    const textprinter::TextDocument& lastDocument() const { return printer_.document(); }

    TdmRescisao& data() { return dm_; }
    ItemGridModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* funcionario() const { return funcionario_; }
    QLineEdit* nome() const { return nome_; }
    QComboBox* motivo() const { return motivo_; }
    QComboBox* tipoAviso() const { return tipoAviso_; }
    QLabel* dataAvisoLabel() const { return dataAvisoLabel_; }
    QLineEdit* dataAviso() const { return dataAviso_; }
    QLineEdit* faltasAviso() const { return faltasAviso_; }
    QLineEdit* faltasFerias() const { return faltasFerias_; }
    QLineEdit* salarioBase() const { return salarioBase_; }
    QLineEdit* admissao() const { return admissao_; }
    QLineEdit* afastamento() const { return afastamento_; }
    QLineEdit* total() const { return total_; }
    QPushButton* button(const QString& caption) const;

    void novo();
    void alterar();
    // Only gravar reports an outcome, so a caller can tell whether the save went through before
    // moving on.
    bool gravar();
    void excluir();
    void desistir();
    void pesquisar();
    void imprimir(bool dotMatrix);
    void gerarCalculos();
    void alterarInformacoes();
    void inserirLancamento();
    void excluirLancamento();
    void recalcularTotal();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The two editing phases given to setEditing; phase_ keeps the one in effect.
    enum class Phase { Information, Items };

    void setBrowse();
    void setEditing(Phase phase);
    void showHeader();
    void updateNoticeControls();
    void updateTotal();
    // Writes the typed fields to the header; false (after the message) when
    // one holds bad text.
    bool commitFields();
    void showRuleError(const payroll::RuleError& error);
    // Runs work and turns its result into a bool, so callers can stop a sequence of steps when it
    // does not complete.
    bool guarded(const std::function<void()>& work);
    void load(int id);
    void printDotMatrix(int id);
    void printReport(int id);

    // Owned by value, so it lives exactly as long as the screen; main_ is only a reference and
    // must outlive the screen.
    TdmRescisao dm_;
    core::TdmPrinc& main_;
    EmployeePicker pickEmployee_;
    TerminationPicker pickTermination_;
    // While this is null, dot-matrix jobs go to the preview; setPrintOutput replaces it.
    std::shared_ptr<textprinter::TextOutput> output_;
    reports::ReportUi* reportUi_ = nullptr;
    textprinter::TextPrinter printer_;
    Phase phase_ = Phase::Information;

    // These raw pointers have no initialiser here, so the constructor must set each one before any
    // method touches it.
    ItemGridModel* model_;
    QTableView* grid_;
    QLineEdit* funcionario_;
    QLineEdit* nome_;
    QLineEdit* funcao_;
    QLineEdit* departamento_;
    QComboBox* motivo_;
    QComboBox* tipoAviso_;
    QLabel* dataAvisoLabel_;
    QLineEdit* dataAviso_;
    QLineEdit* faltasAviso_;
    QLineEdit* faltasFerias_;
    QLineEdit* salarioBase_;
    QLineEdit* admissao_;
    QLineEdit* afastamento_;
    QLineEdit* total_;
    QPushButton* gerar_;
    QPushButton* alterarInfo_;
    QPushButton* inserir_;
    QPushButton* excluirItem_;
    QPushButton* recalcular_;
    QPushButton* novo_;
    QPushButton* alterar_;
    QPushButton* gravar_;
    QPushButton* excluir_;
    QPushButton* desistir_;
    QPushButton* pesquisar_;
    QPushButton* fechar_;
    QPushButton* imprimir_;
    QList<QPushButton*> buttons_;
    QList<QWidget*> information_;
};

}  // namespace termination
