#pragma once

#include "core/RecordSet.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace core {
class TdmPrinc;
}

namespace termination {

// "Pesquisa Rescisão": finds a saved termination of the current company,
// of one employee or of all.
class TfrmPesqRescisao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesqRescisao(core::TdmPrinc& dm, QWidget* parent = nullptr);

    // Shows the dialog modally, with the employee set and searched when
    // `employee` > 0: the chosen termination code, or 0.
    static int Pick(core::TdmPrinc& dm, int employee, QWidget* parent = nullptr);

    QLineEdit* codigo() const { return codigo_; }
    QComboBox* funcionarios() const { return funcionarios_; }
    QTableWidget* grid() const { return grid_; }

    void setEmployee(int code);
    void pesquisar();
    // "OK": the current row's termination, when the list has rows.
    void ok();
    int chosenId() const { return chosen_; }

private:
    core::TdmPrinc& dm_;
    QLineEdit* codigo_;
    QComboBox* funcionarios_;
    QTableWidget* grid_;
    QList<int> ids_;
    int chosen_ = 0;
};

}  // namespace termination
