/*
 * Declares the cheque-export window, which owns its own TdmExportaCheque and keeps a reference to
 * the main data module for the employee picker. The accessors hand out the widgets and the model,
 * and pesquisar, gerar and cancelar are public, each checking listing_ itself.
 */
#pragma once

#include "core/TfrmBase.h"
#include "imports/TdmExportaCheque.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace imports {

class ChequeListModel;

// "Exportar Folha de Pagamento para Imprimir Cheques": lists the sheets of a
// competence and order and writes one cheque file per ticked sheet for the
// cheque-printing program.
class TfrmExportaCheque : public core::TfrmBase {
    Q_OBJECT
public:
    TfrmExportaCheque(core::TdmPrinc& dm, const QString& programFolder, QWidget* parent = nullptr);

    TFiltrosExportaCheque filters() const;
    TdmExportaCheque& data() { return data_; }
    ChequeListModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    QComboBox* filtroFuncionarios() const { return empChoice_; }
    QLineEdit* funcionarios() const { return employees_; }
    QCheckBox* ordenarPorCodigo() const { return byCode_; }
    // Looks a button up by its objectName, such as "btnGerar".
    QPushButton* button(const QString& objectName) const;
    bool listing() const { return listing_; }

    void pesquisar();
    void gerar();
    void cancelar();

private:
    void setListState(bool list);
    void focusField(const QString& field);

    core::TdmPrinc& dm_;
    TdmExportaCheque data_;
    ChequeListModel* model_;
    QTableView* grid_;
    QLineEdit* competencia_;
    QComboBox* ordem_;
    QComboBox* empChoice_;
    QLineEdit* employees_;
    QCheckBox* byCode_;
    QList<QWidget*> filterControls_;
    QList<QWidget*> listControls_;
    // The filters of the last successful search; gerar exports with these, not with the fields'
    // current text.
    TFiltrosExportaCheque searched_;
    bool listing_ = false;
};

}  // namespace imports
