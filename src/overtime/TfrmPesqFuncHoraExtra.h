/*
 * Declares the employee search dialog used by the overtime batch register. It keeps a reference to
 * the overtime data module and a callback that takes a list of EmployeeItem values. The accessors
 * hand out the function and department filter fields, the result model and the grid directly.
 */
#pragma once

#include "overtime/TdmHoraExtra.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace overtime {

// "Pesquisa Funcionarios" of the batch register: active employees by
// function and department, ticked ones added to the batch list.
class TfrmPesqFuncHoraExtra : public QDialog {
    Q_OBJECT
public:
    using AddEmployees = std::function<void(const QList<EmployeeItem>&)>;
    // The dialog keeps data by reference and stores add as given.
    TfrmPesqFuncHoraExtra(TdmHoraExtra& data, AddEmployees add, QWidget* parent = nullptr);

    void pesquisar();
    void adicionar();
    void setAllTicked(bool ticked);

    QLineEdit* funcoes() const { return funcoes_; }
    QComboBox* filtroFuncoes() const { return filtroFuncoes_; }
    QLineEdit* departamentos() const { return departamentos_; }
    QComboBox* filtroDepartamentos() const { return filtroDeptos_; }
    QStandardItemModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }

private:
    // Held by reference, so the TdmHoraExtra passed in must outlive this dialog.
    TdmHoraExtra& data_;
    AddEmployees add_;
    QLineEdit* funcoes_;
    QComboBox* filtroFuncoes_;
    QLineEdit* departamentos_;
    QComboBox* filtroDeptos_;
    QStandardItemModel* model_;
    QTableView* grid_;
};

}  // namespace overtime
