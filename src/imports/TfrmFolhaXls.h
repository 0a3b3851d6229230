#pragma once

#include "imports/ImportWindow.h"
#include "imports/TdmFolhaXls.h"
#include "platform/spreadsheet/SheetReader.h"

#include <QDate>

#include <functional>

class QLabel;

namespace imports {

// "Geração Folha Pagamento pelo Arquivo (XLS)": reads a spreadsheet of
// employees (name, CPF, value), shows each row with its problems and, when
// every row is consistent, creates one sheet per row with a single earning
// line of the chosen type.
class TfrmFolhaXls : public ImportWindow {
    Q_OBJECT
public:
    using Clock = std::function<QDate()>;
    // `today` gives the competence the window starts with; `reader` opens
    // the spreadsheet (FreeXL when empty).
    explicit TfrmFolhaXls(core::TdmPrinc& dm, Clock today = {}, spreadsheet::ReaderFactory reader = {},
                          QWidget* parent = nullptr);

    void setReaderFactory(spreadsheet::ReaderFactory reader);

    QLabel* valorTotal() const { return total_; }
    const QList<XlsRow>& rows() const { return rows_; }

    void abrirArquivo();
    void gerarFolhas();
    void desistir();

private:
    void showRows();

    TdmFolhaXls data_;
    spreadsheet::ReaderFactory reader_;
    QLabel* total_;
    QList<XlsRow> rows_;
};

}  // namespace imports
