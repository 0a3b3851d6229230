#pragma once

#include "core/TfrmBase.h"
#include "imports/TdmFolhaXls.h"
#include "platform/spreadsheet/SheetReader.h"

#include <QDate>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace imports {

class EntryTypeField;
class ImportGridModel;

// "Geração Folha Pagamento pelo Arquivo (XLS)": reads a spreadsheet of
// employees (name, CPF, value), shows each row with its problems and, when
// every row is consistent, creates one sheet per row with a single earning
// line of the chosen type.
class TfrmFolhaXls : public core::TfrmBase {
    Q_OBJECT
public:
    using Clock = std::function<QDate()>;
    // `today` gives the competence the window starts with; `reader` opens
    // the spreadsheet (FreeXL when empty).
    explicit TfrmFolhaXls(core::TdmPrinc& dm, Clock today = {}, spreadsheet::ReaderFactory reader = {},
                          QWidget* parent = nullptr);

    void setReaderFactory(spreadsheet::ReaderFactory reader);

    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    QLineEdit* arquivo() const { return arquivo_; }
    EntryTypeField* tipo() const { return tipo_; }
    QTableView* grid() const { return grid_; }
    ImportGridModel* model() const { return model_; }
    QLabel* valorTotal() const { return total_; }
    QPushButton* button(const QString& caption) const;
    const QList<XlsRow>& rows() const { return rows_; }
    bool loaded() const { return loaded_; }

    void abrirArquivo();
    void gerarFolhas();
    void desistir();

private:
    void setLoaded(bool loaded);
    void showRows();
    void focusField(const QString& field);

    core::TdmPrinc& dm_;
    TdmFolhaXls data_;
    spreadsheet::ReaderFactory reader_;
    QLineEdit* competencia_;
    QComboBox* ordem_;
    QLineEdit* arquivo_;
    QPushButton* procurar_;
    EntryTypeField* tipo_;
    QTableView* grid_;
    ImportGridModel* model_;
    QLabel* total_;
    QList<QPushButton*> buttons_;
    QList<XlsRow> rows_;
    bool loaded_ = false;
};

}  // namespace imports
