/*
 * Declares the payroll-summary screen. It owns its data module and its text printer by value, so
 * lastDocument() returns the text of the most recent dot-matrix print. Setters let a caller
 * replace the clock, the program folder, the printer output and the report UI before printing. The
 * widget accessors give direct access to the form's fields for driving the screen from code.
 */
#pragma once

#include "core/TfrmBase.h"
#include "listings/TdmResumoFolha.h"
#include "platform/textprinter/TextPrinter.h"

#include <QDateTime>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace core {
class TdmPrinc;
}
namespace reports {
class ReportUi;
}

namespace listings {

// "Resumo da Folha": the summaries of one competence's payroll lines on the
// dot-matrix printer, the net-pay list with bank accounts and "Resumo no
// Laser" through the report template.
class TfrmResumoFolha : public core::TfrmBase {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // dm is held by reference and must outlive the screen.
    explicit TfrmResumoFolha(core::TdmPrinc& dm, QWidget* parent = nullptr);
    ~TfrmResumoFolha() override;

    static QStringList kindCaptions();

    // Runs the print for the kind selected in the combo; errors end in dialogs, not exceptions.
    void imprimir();
    TFiltrosResumoFunc filters() const;

    // "Today" of this screen (the competence it starts on, the page header).
    void setClock(Clock clock);
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    // A null output makes the next dot-matrix print a preview.
    void setPrintOutput(std::shared_ptr<textprinter::TextOutput> output) { output_ = std::move(output); }
    void setReportUi(reports::ReportUi* ui) { reportUi_ = ui; }
    // Holds only what printer_ produced last; a laser print does not change it.
    const textprinter::TextDocument& lastDocument() const { return printer_.document(); }

    // The returned widgets are owned by the form; callers must not delete them.
    QLineEdit* competencia() const { return competencia_; }
    QComboBox* ordem() const { return ordem_; }
    QComboBox* tipoRelatorio() const { return tipoRelatorio_; }
    QLineEdit* funcionarios() const { return funcionarios_; }
    QRadioButton* excetoFuncionarios() const { return excetoFuncionarios_; }
    QLineEdit* tipos() const { return tipos_; }
    QRadioButton* excetoTipos() const { return excetoTipos_; }
    QLineEdit* departamentos() const { return departamentos_; }
    QLineEdit* bancos() const { return bancos_; }
    QCheckBox* ordenarPorCodigo() const { return ordenarPorCodigo_; }
    QCheckBox* apenasAtivos() const { return apenasAtivos_; }
    QCheckBox* apenasCobranca() const { return apenasCobranca_; }
    QCheckBox* totalizarNegativos() const { return totalizarNegativos_; }

private:
    void buildUi();
    void kindChanged();
    void printDotMatrix(ResumoMatricial::Kind kind, const TFiltrosResumoFunc& f);
    void printLaser(const TFiltrosResumoFunc& f);
    QString programFolder() const;

    // Shared main data module; it is used for the connection, the company and the orders set.
    core::TdmPrinc& dm_;
    TdmResumoFolha data_;
    // Cached copy of the screen settings, reread at each print.
    TdmResumoFolha::Settings settings_;
    Clock clock_;
    QString programFolder_;
    std::shared_ptr<textprinter::TextOutput> output_;
    reports::ReportUi* reportUi_ = nullptr;
    // Reused across prints; each dot-matrix print reconfigures and reopens it.
    textprinter::TextPrinter printer_;

    // Created in buildUi; null only before the constructor finishes.
    QLineEdit* competencia_ = nullptr;
    QComboBox* ordem_ = nullptr;
    QComboBox* tipoRelatorio_ = nullptr;
    QRadioButton* apenasFuncionarios_ = nullptr;
    QRadioButton* excetoFuncionarios_ = nullptr;
    QLineEdit* funcionarios_ = nullptr;
    QRadioButton* apenasTipos_ = nullptr;
    QRadioButton* excetoTipos_ = nullptr;
    QLineEdit* tipos_ = nullptr;
    QRadioButton* apenasDepartamentos_ = nullptr;
    QRadioButton* excetoDepartamentos_ = nullptr;
    QLineEdit* departamentos_ = nullptr;
    QRadioButton* apenasBancos_ = nullptr;
    QRadioButton* excetoBancos_ = nullptr;
    QLineEdit* bancos_ = nullptr;
    QCheckBox* ordenarPorCodigo_ = nullptr;
    QCheckBox* apenasAtivos_ = nullptr;
    QCheckBox* apenasCobranca_ = nullptr;
    QCheckBox* totalizarNegativos_ = nullptr;
};

}  // namespace listings
