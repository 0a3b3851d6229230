#pragma once

#include "core/DataGrid.h"
#include "core/TfrmBase.h"

#include <memory>

class QPushButton;

namespace core {
class AppConfig;
class RecordSet;
class RecordSetModel;
class TdmPrinc;
}

namespace calculation {

// "Tabela Faixas INSS": the brackets of the progressive INSS table, edited
// in place, with their validity ("Vigência"): the rows of one date form a
// set, listed newest first, each by limit. The window works on a database
// connection of its own, opened with it and closed with it. Every posted row
// is stored at once, after two rules: the rows of a set, taken by rate, have
// increasing limits; "Valor Teto" is filled from limit and rate.
class TfrmTabelaInss : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmTabelaInss(const core::AppConfig& config, QWidget* parent = nullptr);
    ~TfrmTabelaInss() override;

    QTableView* grid() const { return grid_; }
    QPushButton* inserir() const { return inserir_; }
    QPushButton* excluir() const { return excluir_; }
    QPushButton* fechar() const { return fechar_; }
    core::RecordSet& records();
    core::TdmPrinc& dataModule() { return *dm_; }

    static QString deleteQuestion() { return QStringLiteral("Confirma a Exclusão da Faixa de Inss?"); }
    static QString increasingLimitsMessage();

    // Stores the pending changes (a row being edited is posted first).
    // False when a set's limits do not increase or the database refused
    // them; they then stay pending.
    bool store();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insertRow();
    void deleteRow();
    void reload();
    // A value typed into a cell is stored once the grid has finished
    // committing the cell editor: a message box shown while it commits would
    // let the editor be destroyed under the grid.
    void storeAfterCommit();
    // The first row whose limit breaks the order of its set, -1 when none.
    int firstRowOutOfOrder();
    void fillCeilings();

    std::unique_ptr<core::TdmPrinc> dm_;
    std::unique_ptr<core::RecordSetModel> model_;
    core::DataGrid* grid_;
    QPushButton* inserir_;
    QPushButton* excluir_;
    QPushButton* fechar_;
    bool storing_ = false;
    bool storeDue_ = false;  // a store waits for the event loop
};

}  // namespace calculation
