/*
 * Declares the batch overtime payment window. It uses the same TdmPagtoHoraExtra data module as
 * the single-employee form. The search result is held in rows_ and shown through model_ and grid_,
 * while the remaining widget pointers form the filter area and the payment area. Accessors and the
 * public action methods let callers drive the form as a user would. Private helpers tie grid rows
 * back to rows_, check for payroll sheets and collect the payment fields.
 */
#pragma once

#include "core/TfrmBase.h"
#include "overtime/TdmPagtoHoraExtra.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace overtime {

// "Pagamento de Horas Extras em Lote": open balances per employee and
// percentage, paid and optionally written into the month's sheets.
class TfrmPagtoHoraExtraLote : public core::TfrmBase {
    Q_OBJECT
public:
    TfrmPagtoHoraExtraLote(core::TdmPrinc& dm, calculation::TFuncoes& funcoes, QWidget* parent = nullptr);

    QLineEdit* dataInicial() const { return dataIni_; }
    QLineEdit* dataFinal() const { return dataFim_; }
    QLineEdit* funcionarios() const { return funcionarios_; }
    QComboBox* filtroFuncionarios() const { return filtro_; }
    QRadioButton* todos() const { return todos_; }
    QRadioButton* ativos() const { return ativos_; }
    QRadioButton* inativos() const { return inativos_; }
    QStandardItemModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }
    QCheckBox* marcarTodos() const { return marcarTodos_; }
    QLineEdit* dataPagamento() const { return dataPagto_; }
    QCheckBox* registrar() const { return registrar_; }
    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    QLineEdit* tipoLancamento() const { return tipoCodigo_; }
    QComboBox* tipoLancamentoNome() const { return tipoNome_; }
    QPushButton* button(const QString& caption) const;

    void pesquisar();
    void gerarPagtos();
    void desistir();
    // A click on a row's tick.
    void toggle(int row);
    void setAllTicked(bool ticked);
    void registrarChanged(bool on);
    QList<BalanceRow> rows() const;  // with the ticks as shown

private:
    // Uses the competence and order currently entered; may throw fb::Error.
    bool hasSheet(const BalanceRow& row);
    // Unticks rows whose employee has no sheet; true when any was.
    bool untickWithoutSheet();
    void setListState(bool list);
    void fillGrid();
    TRegPagtoLote payment() const;
    // Maps a grid row, which sorting may have moved, to its entry in rows_.
    BalanceRow& rowAt(int gridRow);

    core::TdmPrinc& dm_;
    TdmPagtoHoraExtra data_;
    QList<BalanceRow> rows_;
    QLineEdit* dataIni_;
    QLineEdit* dataFim_;
    QLineEdit* funcionarios_;
    QComboBox* filtro_;
    QRadioButton* todos_;
    QRadioButton* ativos_;
    QRadioButton* inativos_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QCheckBox* marcarTodos_;
    QLineEdit* dataPagto_;
    QCheckBox* registrar_;
    QLineEdit* competencia_;
    QComboBox* ordem_;
    QLineEdit* tipoCodigo_;
    QComboBox* tipoNome_;
    QList<QWidget*> filterControls_;
    QList<QWidget*> listControls_;
    QList<QPushButton*> buttons_;
    // True only while fillGrid is rebuilding the model.
    bool filling_ = false;
};

}  // namespace overtime
