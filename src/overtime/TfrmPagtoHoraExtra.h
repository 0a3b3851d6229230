/*
 * Declares the single-employee overtime payment form and a helper that asks for a payment date.
 * The form builds its own TdmPagtoHoraExtra from the shared TdmPrinc and the calculation
 * functions. It exposes its filter fields, grid, model and observation box through accessors, next
 * to the actions pesquisar, gerarPagtos, cancelarPagtos and desistir and the tick helpers. The
 * payment date comes from a replaceable DateProvider rather than from a fixed dialog call.
 */
#pragma once

#include "core/TfrmBase.h"
#include "overtime/TdmPagtoHoraExtra.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace overtime {

// "Data do Pagamento": the payment date, today by default; nothing when
// cancelled.
std::optional<QDate> AskPaymentDate(const QDate& today, QWidget* parent);

// "Pagamento de Horas Extras": pays or cancels the payment of one
// employee's records.
class TfrmPagtoHoraExtra : public core::TfrmBase {
    Q_OBJECT
public:
    TfrmPagtoHoraExtra(core::TdmPrinc& dm, calculation::TFuncoes& funcoes, QWidget* parent = nullptr);

    using DateProvider = std::function<std::optional<QDate>()>;
    // The provider returns an optional date, so it can report that no date was chosen, as
    // AskPaymentDate does on cancel; the new provider replaces any earlier one.
    void setPaymentDateProvider(DateProvider provider) { askDate_ = std::move(provider); }

    QLineEdit* funcionario() const { return funcionario_; }
    QComboBox* nome() const { return nome_; }
    QLineEdit* periodoInicial() const { return periodoIni_; }
    QLineEdit* periodoFinal() const { return periodoFim_; }
    QLineEdit* pagtoInicial() const { return pagtoIni_; }
    QLineEdit* pagtoFinal() const { return pagtoFim_; }
    QCheckBox* emAberto() const { return emAberto_; }
    QCheckBox* quitadas() const { return quitadas_; }
    QStandardItemModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }
    QPlainTextEdit* observacao() const { return obs_; }
    QPushButton* button(const QString& caption) const;

    void pesquisar();
    void gerarPagtos();
    void cancelarPagtos();
    void desistir();
    void setAllTicked(bool ticked);
    void toggle(int row);

private:
    QList<PaymentRecord> rowsWithTicks() const;
    void setListState(bool list);

    core::TdmPrinc& dm_;
    TdmPagtoHoraExtra data_;
    DateProvider askDate_;
    QLineEdit* funcionario_;
    QComboBox* nome_;
    QLineEdit* periodoIni_;
    QLineEdit* periodoFim_;
    QLineEdit* pagtoIni_;
    QLineEdit* pagtoFim_;
    QCheckBox* emAberto_;
    QCheckBox* quitadas_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QPlainTextEdit* obs_;
    QList<PaymentRecord> rows_;
    QList<QWidget*> filterControls_;
    QList<QWidget*> listControls_;
    QList<QPushButton*> buttons_;
};

}  // namespace overtime
