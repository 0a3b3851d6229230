#pragma once

#include "core/RecordSet.h"
#include "core/RecordSetModel.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace fb {
class Connection;
}

namespace employees {

// "Pesquisa Funcionários": picks an employee by part of the name and the
// status. Used by every screen that asks for an employee.
class TfrmPesqFuncionario : public QDialog {
    Q_OBJECT
public:
    // `company` > 0 lists only that company's employees.
    TfrmPesqFuncionario(fb::Connection& connection, int company, QWidget* parent = nullptr);

    // Shows the dialog modally; the chosen code, or nothing when cancelled.
    static std::optional<int> PickEmployee(fb::Connection& connection, int company, QWidget* parent = nullptr);

    void pesquisar();
    // "OK": closes with a choice only when the list holds a row.
    void ok();
    std::optional<int> chosenCode() const;

    QLineEdit* nome() const { return nome_; }
    QComboBox* status() const { return status_; }
    QTableView* grid() const { return grid_; }
    int rowCount() const { return records_.rowCount(); }

private:
    fb::Connection& connection_;
    int company_;
    core::RecordSet records_;
    core::RecordSetModel model_;
    QSortFilterProxyModel* proxy_;
    QLineEdit* nome_;
    QComboBox* status_;
    QTableView* grid_;
};

}  // namespace employees
