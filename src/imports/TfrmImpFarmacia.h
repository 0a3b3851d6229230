#pragma once

#include "core/TfrmBase.h"
#include "imports/TdmImpFarmacia.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace imports {

class EntryTypeField;
class ImportGridModel;

// "Importar Débitos da Farmácia": reads the pharmacy's text file of the
// employees' purchases and writes each amount as a line of the chosen type
// into the employee's sheet of the competence and order.
class TfrmImpFarmacia : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmImpFarmacia(core::TdmPrinc& dm, QWidget* parent = nullptr);

    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    QLineEdit* arquivo() const { return arquivo_; }
    EntryTypeField* tipo() const { return tipo_; }
    QTableView* grid() const { return grid_; }
    ImportGridModel* model() const { return model_; }
    QPushButton* button(const QString& caption) const;
    const QList<PharmacyRow>& rows() const { return rows_; }
    bool loaded() const { return loaded_; }

    void abrirArquivo();
    void gravar();
    void desistir();

private:
    PharmacyRequest request() const;
    void setLoaded(bool loaded);
    void showRows();
    void focusField(const QString& field);

    TdmImpFarmacia data_;
    QLineEdit* competencia_;
    QComboBox* ordem_;
    QLineEdit* arquivo_;
    QPushButton* procurar_;
    EntryTypeField* tipo_;
    QTableView* grid_;
    ImportGridModel* model_;
    QList<QPushButton*> buttons_;
    QList<PharmacyRow> rows_;
    int entryType_ = 0;
    bool loaded_ = false;
};

}  // namespace imports
