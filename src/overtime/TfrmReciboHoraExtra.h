/*
 * Declares the overtime receipt window. The window owns its report data module and a text printer,
 * and keeps an optional text output and report UI that callers may inject. The accessors expose
 * each filter widget by its on-screen meaning.
 */
#pragma once

#include "core/TfrmBase.h"
#include "overtime/TdmRelHoraExtra.h"
#include "platform/textprinter/TextPrinter.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace reports {
class ReportUi;
}

namespace overtime {

// "Recibo de Hora Extra": the hours-bank statement of each employee.
class TfrmReciboHoraExtra : public core::TfrmBase {
    Q_OBJECT
public:
    TfrmReciboHoraExtra(core::TdmPrinc& dm, const QString& programFolder, QWidget* parent = nullptr);

    // When set, dot-matrix printing writes to this output without a preview. When empty, it
    // previews instead.
    void setPrintOutput(std::shared_ptr<textprinter::TextOutput> output) { output_ = std::move(output); }
    // Passed unchanged to each TdmFastReport that imprimirLaser() creates. It is not owned here.
    void setReportUi(reports::ReportUi* ui) { reportUi_ = ui; }
    // Gives the printer's document, as built by the last dot-matrix print.
    const textprinter::TextDocument& lastDocument() const { return printer_.document(); }

    QLineEdit* funcionarios() const { return funcionarios_; }
    QComboBox* filtroFuncionarios() const { return filtroFunc_; }
    QLineEdit* funcoes() const { return funcoes_; }
    QComboBox* filtroFuncoes() const { return filtroFuncoes_; }
    QLineEdit* departamentos() const { return departamentos_; }
    QComboBox* filtroDepartamentos() const { return filtroDeptos_; }
    QLineEdit* dataInicial() const { return dataIni_; }
    QLineEdit* dataFinal() const { return dataFim_; }
    QCheckBox* emAberto() const { return emAberto_; }
    QCheckBox* pagos() const { return pagos_; }
    QComboBox* tipoRelatorio() const { return tipo_; }
    QCheckBox* apenasAtivos() const { return ativos_; }
    QCheckBox* naoExibirSaldoAnterior() const { return semAnterior_; }
    QCheckBox* exibirPercentual() const { return percentual_; }
    QCheckBox* saldoAReceber() const { return aReceber_; }
    QCheckBox* exibirValor() const { return valor_; }
    QCheckBox* saldoAPagar() const { return aPagar_; }

    TFiltrosReciboHoraExtra filters() const;
    void imprimirMatricial();
    void imprimirLaser();

private:
    bool read(QList<ReceiptStatement>& statements);

    core::TdmPrinc& dm_;
    // Built from the same TdmPrinc and program folder given to the constructor.
    TdmRelHoraExtra data_;
    // Kept as a member so lastDocument() can be read after printing ends.
    textprinter::TextPrinter printer_;
    std::shared_ptr<textprinter::TextOutput> output_;
    reports::ReportUi* reportUi_ = nullptr;
    QLineEdit* funcionarios_;
    QComboBox* filtroFunc_;
    QLineEdit* funcoes_;
    QComboBox* filtroFuncoes_;
    QLineEdit* departamentos_;
    QComboBox* filtroDeptos_;
    QLineEdit* dataIni_;
    QLineEdit* dataFim_;
    QCheckBox* emAberto_;
    QCheckBox* pagos_;
    QComboBox* tipo_;
    QCheckBox* ativos_;
    QCheckBox* semAnterior_;
    QCheckBox* percentual_;
    QCheckBox* aReceber_;
    QCheckBox* valor_;
    QCheckBox* aPagar_;
    // Hosts the progress indicator during dot-matrix printing.
    QWidget* progressPanel_;
};

}  // namespace overtime
