#pragma once

#include "core/RecordSetModel.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace employees {

class TdmFuncionario;

// "Cadastro de Dependentes": the dependants of the employee being edited,
// typed in a grid. Closing checks the rows and compares their number with
// the number the employee declares.
class TfrmCadDependentes : public QDialog {
    Q_OBJECT
public:
    // `declared`: the number of dependants typed on the register.
    TfrmCadDependentes(TdmFuncionario& data, const QString& employeeName, int declared, QWidget* parent = nullptr);

    void novo();
    void excluir();
    // Closes when the checks pass (and the operator agrees to a count that
    // differs); false keeps the dialog open.
    bool fechar();

    QTableView* grid() const { return grid_; }
    QLabel* employeeLabel() const { return name_; }

public slots:
    void reject() override;

private:
    TdmFuncionario& data_;
    int declared_;
    core::RecordSetModel model_;
    QTableView* grid_;
    QLabel* name_;
};

}  // namespace employees
