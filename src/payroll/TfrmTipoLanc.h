#pragma once

#include "core/CellRefusal.h"
#include "core/DataGrid.h"
#include "core/TfrmBase.h"
#include "payroll/TdmTipoLanc.h"

#include <memory>

class QPushButton;

namespace core {
class TdmPrinc;
}

namespace payroll {

class RowEditModel;

// "Tipos de Lançamentos": the entry types edited in place in a grid.
class TfrmTipoLanc : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmTipoLanc(core::TdmPrinc& dm, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    RowEditModel* model() const { return model_; }
    QPushButton* button(const QString& caption) const;

    void novo();
    void gravar();
    void excluir();
    void desistir();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Posts the row being edited; false when refused. The message is told at
    // once, or, when the grid is committing a cell editor (a message box then
    // would let the editor be destroyed under the grid), once that is over.
    bool postRow();
    void selectRow(int row, const QString& field);
    void reloadAndLocate(const fb::Value& code);

    TdmTipoLanc types_;
    RowEditModel* model_;
    core::DataGrid* grid_;
    std::unique_ptr<core::CellRefusal> refusal_;
    QList<QPushButton*> buttons_;
};

}  // namespace payroll
