#pragma once

#include "core/CellRefusal.h"
#include "core/TfrmBase.h"
#include "imports/TdmLancLote.h"

#include <QList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class DataGrid;
class TdmPrinc;
}

namespace imports {

class BatchGridModel;
class EntryTypeField;

// "Lançamentos em Lote": for a competence, an order and an entry type, the
// active employees with the quantity and value the type has on their
// sheets, typed down the list and written into each employee's sheet.
// Two states: selection (the fields and "Abrir") and editing (the list,
// "Gravar" and "Desistir").
class TfrmLancLote : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmLancLote(core::TdmPrinc& dm, QWidget* parent = nullptr);

    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    EntryTypeField* tipo() const { return tipo_; }
    core::DataGrid* grid() const { return grid_; }
    BatchGridModel* model() const { return model_; }
    QLabel* totalGeral() const { return total_; }
    // A button by its caption without the mnemonic ("Gravar").
    QPushButton* button(const QString& caption) const;
    bool editing() const { return editing_; }

    void abrir();
    void gravar();
    void desistir();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setEditing(bool editing);
    void enterInGrid();
    void focusCell(int row, int column);
    void updateTotal();

    TdmLancLote data_;
    QLineEdit* competencia_;
    QComboBox* ordem_;
    EntryTypeField* tipo_;
    core::DataGrid* grid_;
    BatchGridModel* model_;
    QLabel* total_;
    QList<QPushButton*> buttons_;
    QList<QWidget*> selectionControls_;
    QList<QWidget*> editingControls_;
    bool editing_ = false;
    // A cell text the list refused, told once any commit is over with the
    // cursor back on its cell.
    std::unique_ptr<core::CellRefusal> refusal_;
};

}  // namespace imports
