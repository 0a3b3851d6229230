/*
 * Declares the overtime listing form, a core::TfrmBase window that holds its own TdmRelHoraExtra
 * data module and a TextPrinter. Each filter widget is exposed through an accessor, so a caller
 * can fill the filters before calling imprimir. filters() returns the criteria as a
 * TFiltrosRelHoraExtra. setPrintOutput and setReportUi change where the printed job goes, and
 * lastDocument() reads back what the printer holds.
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

// "Listagem das Horas Extras".
class TfrmRelHoraExtra : public core::TfrmBase {
    Q_OBJECT
public:
    TfrmRelHoraExtra(core::TdmPrinc& dm, const QString& programFolder, QWidget* parent = nullptr);

    // Where the dot-matrix job goes instead of the preview (tests).
    void setPrintOutput(std::shared_ptr<textprinter::TextOutput> output) { output_ = std::move(output); }
    void setReportUi(reports::ReportUi* ui) { reportUi_ = ui; }
    // Returns a reference into printer_, so it stays valid only while the form exists.
    const textprinter::TextDocument& lastDocument() const { return printer_.document(); }

    QLineEdit* funcionarios() const { return funcionarios_; }
    QComboBox* filtroFuncionarios() const { return filtro_; }
    QLineEdit* dataInicial() const { return dataIni_; }
    QLineEdit* dataFinal() const { return dataFim_; }
    QLineEdit* pagtoInicial() const { return pagtoIni_; }
    QLineEdit* pagtoFinal() const { return pagtoFim_; }
    QCheckBox* emAberto() const { return emAberto_; }
    QCheckBox* pagos() const { return pagos_; }
    QCheckBox* valor() const { return valor_; }
    QCheckBox* comObservacao() const { return comObs_; }
    QComboBox* situacao() const { return situacao_; }
    QComboBox* tipoRelatorio() const { return tipo_; }

    TFiltrosRelHoraExtra filters() const;
    void imprimir();

private:
    core::TdmPrinc& dm_;
    TdmRelHoraExtra data_;
    textprinter::TextPrinter printer_;
    // Empty until setPrintOutput is called.
    std::shared_ptr<textprinter::TextOutput> output_;
    // Set from outside through setReportUi; null until then.
    reports::ReportUi* reportUi_ = nullptr;
    // The filter widgets, returned as they are by the accessors above.
    QLineEdit* funcionarios_;
    QComboBox* filtro_;
    QLineEdit* dataIni_;
    QLineEdit* dataFim_;
    QLineEdit* pagtoIni_;
    QLineEdit* pagtoFim_;
    QCheckBox* emAberto_;
    QCheckBox* pagos_;
    QCheckBox* valor_;
    QCheckBox* comObs_;
    QComboBox* situacao_;
    QComboBox* tipo_;
};

}  // namespace overtime
