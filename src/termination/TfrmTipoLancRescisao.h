/*
 * Declares the item-type register screen. It owns a TdmTipoLancRescisao and shows its records in a
 * grid through a RowEditModel. It exposes the grid, model, button bar and data module, so the
 * register actions from novo to desistir can be driven and checked directly.
 */
#pragma once

#include "core/TfrmBase.h"
#include "termination/TdmTipoLancRescisao.h"

class QTableView;

namespace core {
class RegisterButtonBar;
class TdmPrinc;
}
namespace payroll {
class RowEditModel;
}

namespace termination {

// "Cadastro de Tipo de Lançamento da Rescisão": the termination item types
// of the current company.
class TfrmTipoLancRescisao : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmTipoLancRescisao(core::TdmPrinc& dm, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    payroll::RowEditModel* model() const { return model_; }
    core::RegisterButtonBar* buttons() const { return bar_; }
    TdmTipoLancRescisao& data() { return types_; }

    void novo();
    void alterar();
    void gravar();
    void excluir();
    void desistir();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setEditing(bool editing);
    void focusField(const QString& field);

    // Declared first, so it is initialised before the widgets the constructor builds on its opened
    // records.
    TdmTipoLancRescisao types_;
    payroll::RowEditModel* model_;
    QTableView* grid_;
    core::RegisterButtonBar* bar_;
};

}  // namespace termination
