#pragma once

#include "core/TfrmBase.h"
#include "payroll/TdmTipoLanc.h"

class QPushButton;
class QTableView;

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
    // Posts the row being edited; false (after the message) when refused.
    bool postRow();
    void selectRow(int row, const QString& field);
    void reloadAndLocate(const fb::Value& code);

    TdmTipoLanc types_;
    RowEditModel* model_;
    QTableView* grid_;
    QList<QPushButton*> buttons_;
};

}  // namespace payroll
