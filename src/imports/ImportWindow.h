#pragma once

#include "core/TfrmBase.h"
#include "imports/ImportGridModel.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace core {
class TdmPrinc;
}

namespace imports {

class EntryTypeField;

// What the import windows share: competence, order, file with its chooser,
// entry type and "Abrir Arquivo" above a read-only grid of the rows read,
// and the two states (selection: the fields above and "Abrir Arquivo";
// loaded: the grid's commands).
class ImportWindow : public core::TfrmBase {
    Q_OBJECT
public:
    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    QLineEdit* arquivo() const { return arquivo_; }
    EntryTypeField* tipo() const { return tipo_; }
    QTableView* grid() const { return grid_; }
    ImportGridModel* model() const { return model_; }
    // A button by its caption without the mnemonic ("Abrir Arquivo").
    QPushButton* button(const QString& caption) const;
    bool loaded() const { return loaded_; }

protected:
    struct Setup {
        QString typeSql;                          // code, description
        QString fileFilter;                       // "Arquivo XLS (*.xls)"
        bool ordersByDescription = false;
        QStringList headers;
        ImportGridModel::Colours colours;
        QSet<int> rightAligned;
        QList<QPair<int, QString>> samples;       // column widths
    };
    ImportWindow(core::TdmPrinc& dm, const Setup& setup, QWidget* parent);

    // A button of the bottom row, kept for button().
    QPushButton* addButton(QHBoxLayout* bar, const QString& caption, const QString& objectName);
    // Focus on the field a payroll::RuleError names.
    void focusField(const QString& field);
    // Enables the selection controls or the loaded ones.
    void setLoaded(bool loaded);

    QVBoxLayout* layout_;
    QList<QWidget*> selectionControls_;
    QList<QWidget*> loadedControls_;

private:
    QLineEdit* competencia_;
    QComboBox* ordem_;
    QLineEdit* arquivo_;
    EntryTypeField* tipo_;
    QTableView* grid_;
    ImportGridModel* model_;
    QList<QPushButton*> buttons_;
    bool loaded_ = false;
};

}  // namespace imports
