#pragma once

#include "core/TfrmBase.h"
#include "imports/TdmExclusaoFolha.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace imports {

class DeletionListModel;

// "Exclusão Folha Pagamento": lists the current company's sheets of one
// competence and order and deletes the ticked ones, header and lines.
// Sheets already sent to the bank cannot be ticked.
class TfrmExclusaoFolha : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmExclusaoFolha(core::TdmPrinc& dm, QWidget* parent = nullptr);

    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    QCheckBox* marcarTodos() const { return tickAll_; }
    QTableView* grid() const { return grid_; }
    DeletionListModel* model() const { return model_; }
    // A button by its caption without the mnemonic ("Excluir Selecionados").
    QPushButton* button(const QString& caption) const;
    // The list state: the list's commands enabled, the selection's not.
    bool listState() const { return listState_; }

    void pesquisar();
    void excluirSelecionados();
    void desistir();
    // The operator's tick on one row: toggles it, refusing a remitted sheet.
    void toggleRow(int row);

private:
    void setListState(bool list);
    void focusField(const QString& field);

    TdmExclusaoFolha data_;
    QLineEdit* competencia_;
    QComboBox* ordem_;
    QCheckBox* tickAll_;
    QTableView* grid_;
    DeletionListModel* model_;
    QList<QPushButton*> buttons_;
    QList<QWidget*> selectionControls_;
    QList<QWidget*> listControls_;
    bool listState_ = false;
};

}  // namespace imports
