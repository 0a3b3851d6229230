#pragma once

#include "core/TfrmBase.h"
#include "month/TdmGerarFolha.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace month {

class GenerationListModel;

// "Gerar Folha de Pagamento Automática": lists the active employees that
// match the filters and generates the ticked employees' sheets of one
// competence and order.
class TfrmGerarFolha : public core::TfrmBase {
    Q_OBJECT
public:
    TfrmGerarFolha(core::TdmPrinc& dm, calculation::TFuncoes& funcoes, QWidget* parent = nullptr);

    TFiltrosGerarFolha filters() const;
    GenerationListModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    QLineEdit* periodoInicial() const { return periodoIni_; }
    QLineEdit* periodoFinal() const { return periodoFim_; }
    QComboBox* filtroFuncionarios() const { return empChoice_; }
    QLineEdit* funcionarios() const { return employees_; }
    QComboBox* filtroDepartamentos() const { return deptChoice_; }
    QLineEdit* departamentos() const { return departments_; }
    QComboBox* filtroFuncoes() const { return funcChoice_; }
    QLineEdit* funcoes() const { return functions_; }
    QCheckBox* comFolha() const { return withSheets_; }
    QPushButton* button(const QString& caption) const;
    bool running() const { return running_; }

    void defaultPeriod();
    void pesquisar();
    void gerarFolhas();
    void cancelar();
    // Stops a run after the employee at hand.
    void requestStop() { stopRequested_ = true; }

protected:
    // Refused while a run is going: the run stops first, then the window
    // closes.
    void closeEvent(QCloseEvent* event) override;

private:
    void setListState(bool list);
    void focusField(const QString& field);

    core::TdmPrinc& dm_;
    TdmGerarFolha generator_;
    GenerationListModel* model_;
    QTableView* grid_;
    QWidget* progressPanel_;
    QLineEdit* competencia_;
    QComboBox* ordem_;
    QLineEdit* periodoIni_;
    QLineEdit* periodoFim_;
    QComboBox* empChoice_;
    QLineEdit* employees_;
    QComboBox* deptChoice_;
    QLineEdit* departments_;
    QComboBox* funcChoice_;
    QLineEdit* functions_;
    QCheckBox* withSheets_;
    QList<QPushButton*> buttons_;
    QList<QWidget*> filterControls_;
    QList<QWidget*> listControls_;
    QString lastDefault_;
    bool running_ = false;
    bool stopRequested_ = false;
    bool closeAfterRun_ = false;
};

}  // namespace month
