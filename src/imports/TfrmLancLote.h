#pragma once

#include "core/TfrmBase.h"
#include "imports/TdmLancLote.h"

#include <QList>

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
    // A cell text the list refused: kept by noteReject, told by
    // reportReject (true when there was one) with the cursor back on it.
    void noteReject(const QString& message, int row, int column);
    bool reportReject();
    // Writes the open cell editor into the list; false when its text was
    // refused (the operator has been told, the cursor is back on the cell).
    // A text refused earlier, when the editor lost the focus, counts too.
    bool commitCell();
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
    struct Reject {
        QString message;
        int row = -1;
        int column = -1;
    };
    Reject reject_;
    bool committing_ = false;
};

}  // namespace imports
