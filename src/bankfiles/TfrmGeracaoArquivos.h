#pragma once

#include "bankfiles/TdmGeracaoArquivos.h"
#include "core/TfrmBase.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace textprinter {
class TextOutput;
}

namespace bankfiles {

class SheetListModel;

// "Geração de Arquivos": the unpaid sheets of a month and order, ticked and
// written to the bank's remittance file, with a listing of the paid sheets.
class TfrmGeracaoArquivos : public core::TfrmBase {
    Q_OBJECT
public:
    TfrmGeracaoArquivos(core::TdmPrinc& dm, const QString& programFolder, QWidget* parent = nullptr);

    TFiltrosGeracaoArquivos filters() const;
    TdmGeracaoArquivos& data() { return data_; }
    SheetListModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    QComboBox* filtroFuncionarios() const { return empChoice_; }
    QLineEdit* funcionarios() const { return employees_; }
    QComboBox* filtroBancos() const { return bankChoice_; }
    QLineEdit* bancos() const { return banks_; }
    QLineEdit* conta() const { return accountCode_; }
    QComboBox* contaCombo() const { return accountCombo_; }
    QLineEdit* dataDebito() const { return debitDate_; }
    QLabel* totalSelecionados() const { return selectedTotal_; }
    QLabel* total() const { return total_; }
    QPushButton* button(const QString& objectName) const;

    void pesquisar();
    void gerarArquivo();
    void cancelar();
    // Where the listing goes instead of the preview (tests).
    void setListingOutput(std::shared_ptr<textprinter::TextOutput> output) { listingOutput_ = std::move(output); }
    const RemittanceResult& lastResult() const { return lastResult_; }

protected:
    // A window is not closed while its file is being written.
    void closeEvent(QCloseEvent* event) override;

private:
    void setListState(bool list);
    void focusField(const QString& field);
    void updateTotals();
    void loadAccounts();

    core::TdmPrinc& dm_;
    TdmGeracaoArquivos data_;
    SheetListModel* model_;
    QTableView* grid_;
    QLineEdit* competencia_;
    QComboBox* ordem_;
    QComboBox* empChoice_;
    QLineEdit* employees_;
    QComboBox* bankChoice_;
    QLineEdit* banks_;
    QLineEdit* accountCode_;
    QComboBox* accountCombo_;
    QLineEdit* debitDate_;
    QLabel* selectedTotal_;
    QLabel* total_;
    QWidget* progressPanel_;
    QList<QWidget*> filterControls_;
    QList<QWidget*> listControls_;
    std::shared_ptr<textprinter::TextOutput> listingOutput_;
    RemittanceResult lastResult_;
    bool running_ = false;
};

}  // namespace bankfiles
