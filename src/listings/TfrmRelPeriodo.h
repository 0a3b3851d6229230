/*
 * Declares the period report form. Collaborators are injected through setters, lastDocument
 * exposes the last dot-matrix output, and filters() turns the widgets into a TFiltrosRelPeriodo.
 */
#pragma once

#include "core/TfrmBase.h"
#include "listings/TdmRelPeriodo.h"
#include "platform/textprinter/TextPrinter.h"

#include <QDateTime>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace core {
class TdmPrinc;
}
namespace reports {
class ReportUi;
}

namespace listings {

// "Relatório por Periodo".
class TfrmRelPeriodo : public core::TfrmBase {
    Q_OBJECT
public:
    // dm is kept as a reference, so it must outlive the form.
    explicit TfrmRelPeriodo(core::TdmPrinc& dm, QWidget* parent = nullptr);

    // A null output makes imprimir show a preview instead.
    void setPrintOutput(std::shared_ptr<textprinter::TextOutput> output) { output_ = std::move(output); }
    void setReportUi(reports::ReportUi* ui) { reportUi_ = ui; }
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    // The reference points into printer_ and changes on each dot-matrix print.
    const textprinter::TextDocument& lastDocument() const { return printer_.document(); }

    TFiltrosRelPeriodo filters() const;
    // "Matricial" (dot matrix) or "Laser" (report template).
    void imprimir(bool dotMatrix);

private:
    void refreshEmployeeName();

    core::TdmPrinc& dm_;
    textprinter::TextPrinter printer_;
    std::shared_ptr<textprinter::TextOutput> output_;
    reports::ReportUi* reportUi_ = nullptr;
    // Defaults to the current time, so printing works without calling setClock.
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
    // These pointers have no initializer, so they hold valid widgets only once the constructor has
    // assigned them.
    QLineEdit* funcionario_;
    QLabel* nome_;
    QLineEdit* tipo_;
    QComboBox* tipos_;
    QComboBox* tipoRelatorio_;
    QLineEdit* periodoIni_;
    QLineEdit* periodoFim_;
    QComboBox* ordem_;
    QCheckBox* ativos_;
    QCheckBox* totalizar_;
    QCheckBox* remessa_;
    QComboBox* classificar_;
};

}  // namespace listings
