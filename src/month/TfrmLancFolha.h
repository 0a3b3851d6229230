#pragma once

#include "core/CellRefusal.h"
#include "core/DataGrid.h"
#include "core/TfrmBase.h"
#include "month/PayslipRequest.h"
#include "month/TdmLancFolha.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace calculation {
class TFuncoes;
}
namespace payroll {
class RuleError;
}

namespace month {

class EntryGridModel;

// "Lançamentos ": one employee's payroll sheet of a competence and order,
// opened, edited line by line, calculated, saved, deleted or printed.
class TfrmLancFolha : public core::TfrmBase {
    Q_OBJECT
public:
    TfrmLancFolha(core::TdmPrinc& dm, calculation::TFuncoes& funcoes, QWidget* parent = nullptr);

    // Opens the payslip screen for the saved sheet; without it "Imprimir"
    // only saves.
    void setPayslipPrinter(PayslipPrinter printer) { printPayslip_ = std::move(printer); }

    TdmLancFolha& sheet() { return sheet_; }
    EntryGridModel* model() const { return model_; }
    core::DataGrid* grid() const { return grid_; }
    QLineEdit* funcionario() const { return funcionario_; }
    QLineEdit* nome() const { return nome_; }
    QLabel* salario() const { return salario_; }
    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    QLineEdit* periodoInicial() const { return periodoIni_; }
    QLineEdit* periodoFinal() const { return periodoFim_; }
    QComboBox* calculos() const { return calculos_; }
    QLineEdit* totalCreditos() const { return totCred_; }
    QLineEdit* totalDebitos() const { return totDeb_; }
    QLineEdit* saldo() const { return saldo_; }
    QLineEdit* remessa() const { return remessa_; }
    QLabel* avisoNaoGravado() const { return aviso_; }
    QPushButton* button(const QString& caption) const;

    void abrir();
    void inserirLancamento();
    void excluirLancamento();
    bool gravar();
    void desistir();
    void excluir();
    void imprimir(bool dotMatrix);
    void runCalculation(const QString& caption);
    void pesquisarFuncionario();
    // Enter in the grid.
    void enterInGrid();
    // Esc in the grid: a new line left blank goes.
    void escapeInGrid();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setOpenState(bool open);
    void updateTotals();
    void employeeChanged();
    void showRuleError(const payroll::RuleError& error, int row);
    void focusCell(int row, int column);
    bool handle(const std::function<void()>& work);
    QString lineCaption(int row) const;  // "01 - SALARIO, 1.500,00" for questions

    // A value the grid's model refused, told once any commit is over with
    // the cursor back on the cell at fault.
    void noteRefusal(const payroll::RuleError& error, int row);
    std::unique_ptr<core::CellRefusal> refusal_;

    TdmLancFolha sheet_;
    core::TdmPrinc& dm_;
    PayslipPrinter printPayslip_;
    EntryGridModel* model_;
    core::DataGrid* grid_;
    QLineEdit* funcionario_;
    QPushButton* pesquisa_;
    QLineEdit* nome_;
    QLabel* salario_;
    QLineEdit* competencia_;
    QComboBox* ordem_;
    QLineEdit* periodoIni_;
    QLineEdit* periodoFim_;
    QComboBox* calculos_;
    QLineEdit* totCred_;
    QLineEdit* totDeb_;
    QLineEdit* saldo_;
    QLineEdit* remessa_;
    QLabel* aviso_;
    QList<QPushButton*> buttons_;
    QList<QWidget*> closedControls_;
    QList<QWidget*> openControls_;
};

}  // namespace month
