#pragma once

#include "core/RecordSetModel.h"
#include "core/TfrmBase.h"

class QComboBox;
class QTableView;

namespace core {

class TdmPrinc;

// "Parametros do Sistema": the parameters of one group, edited in place.
class TfrmParametros : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmParametros(TdmPrinc& dm, QWidget* parent = nullptr);

    QComboBox* grupo() const { return grupo_; }
    QTableView* grid() const { return grid_; }
    RecordSet& records();

    void chooseGroup(const QString& group);
    // "Adicionar": adds a row for a group and name (after the dialog).
    void addParameter(const QString& group, const QString& name);
    void adicionar();  // opens "Adicionar parametro"
    bool gravar();
    void desistir();
    void excluir();
    // Pending-changes rule: asks "Gravar as modificações ?" when needed.
    // False when the answer was yes and the save failed: the caller then
    // stays where it is, with the pending rows.
    bool askToSavePending();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadGroups();

    TdmPrinc& dm_;
    QComboBox* grupo_;
    QTableView* grid_;
    RecordSetModel model_;
    QString current_;
};

}  // namespace core
