#pragma once

#include "imports/ImportWindow.h"
#include "imports/TdmImpFarmacia.h"

namespace imports {

// "Importar Débitos da Farmácia": reads the pharmacy's text file of the
// employees' purchases and writes each amount as a line of the chosen type
// into the employee's sheet of the competence and order.
class TfrmImpFarmacia : public ImportWindow {
    Q_OBJECT
public:
    explicit TfrmImpFarmacia(core::TdmPrinc& dm, QWidget* parent = nullptr);

    const QList<PharmacyRow>& rows() const { return rows_; }

    void abrirArquivo();
    void gravar();
    void desistir();

private:
    void showRows();

    TdmImpFarmacia data_;
    QList<PharmacyRow> rows_;
    int entryType_ = 0;
};

}  // namespace imports
