/*
 * Declares the employee-listing window, a core::TfrmBase form whose widgets hold the filter
 * choices and whose imprimir(bool) produces the listing. The form keeps the data module, a
 * TdmRelFuncionarios, a TextPrinter and several RecordSets as members, so their state lasts from
 * one print to the next. The setters inject the clock, program folder, text output and report UI
 * before printing. lastDocument, agendaRecords and the widget accessors expose results and
 * controls from outside the form. readFilters fills a TFiltrosRelFuncionarios and returns bool,
 * with readDate as its per-field helper.
 */
#pragma once

#include "core/RecordSet.h"
#include "core/TfrmBase.h"
#include "listings/TdmRelFuncionarios.h"
#include "platform/textprinter/TextPrinter.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace reports {
class ReportUi;
}

namespace listings {

// "Listagem dos Funcionários": the summary listing on the dot-matrix
// printer, the listings and the agenda through report templates, and the
// hand-over to the external form printer.
class TfrmRelFuncionarios : public core::TfrmBase {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // dm is kept as a reference in dm_, so the TdmPrinc must outlive the form.
    explicit TfrmRelFuncionarios(core::TdmPrinc& dm, QWidget* parent = nullptr);
    ~TfrmRelFuncionarios() override;

    void imprimir(bool dotMatrix);

    // The injected function replaces clock_.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    // Ownership of the output is shared with the caller through the shared_ptr.
    void setPrintOutput(std::shared_ptr<textprinter::TextOutput> output) { output_ = std::move(output); }
    // Only the raw pointer is stored; the form does not take ownership of the ReportUi.
    void setReportUi(reports::ReportUi* ui) { reportUi_ = ui; }
    // The reference points into printer_, so it stays valid only while the form exists and
    // reflects whatever was printed last.
    const textprinter::TextDocument& lastDocument() const { return printer_.document(); }
    const core::RecordSet& agendaRecords() const { return agenda_; }

    QLineEdit* funcionarios() const { return funcionarios_; }
    // std::vector::operator[] does no bounds check, so index must be below the number of boxes in
    // status_.
    QCheckBox* status(int index) const { return status_[size_t(index)]; }
    QRadioButton* resumida() const { return resumida_; }
    QRadioButton* completa() const { return completa_; }
    QRadioButton* agendamento() const { return agendamento_; }
    QRadioButton* porNome() const { return porNome_; }
    QLineEdit* agendaInicial() const { return agendaInicial_; }
    QLineEdit* agendaFinal() const { return agendaFinal_; }
    QLineEdit* admissaoInicial() const { return admissaoIni_; }
    QLineEdit* layoutCodigo() const { return layoutCodigo_; }
    QComboBox* layout() const { return layout_; }
    QCheckBox* resumoFuncoes() const { return resumoFuncoes_; }
    QCheckBox* naoExibirSalario() const { return naoExibirSalario_; }

private:
    void buildUi();
    void kindChanged();
    void loadLayouts();
    bool readFilters(TFiltrosRelFuncionarios& f);
    bool readDate(QLineEdit* field, QDate& out);
    void printAgenda(const TFiltrosRelFuncionarios& f);
    void handOver(const fb::ResultSet& rows, int layoutCode);
    QString programFolder() const;

    core::TdmPrinc& dm_;
    // Held by value, so it is created and destroyed together with the form.
    TdmRelFuncionarios data_;
    Clock clock_;
    QString programFolder_;
    std::shared_ptr<textprinter::TextOutput> output_;
    reports::ReportUi* reportUi_ = nullptr;
    textprinter::TextPrinter printer_;
    core::RecordSet employees_;
    std::vector<core::RecordSet> entries_;
    core::RecordSet agenda_;

    // Each widget pointer starts null, and the public accessors return it as stored, so callers
    // get null until the widget is assigned.
    QRadioButton* apenasFuncionarios_ = nullptr;
    QLineEdit* funcionarios_ = nullptr;
    QRadioButton* apenasFuncoes_ = nullptr;
    QLineEdit* funcoes_ = nullptr;
    QRadioButton* apenasDepartamentos_ = nullptr;
    QLineEdit* departamentos_ = nullptr;
    std::vector<QCheckBox*> status_;
    QRadioButton* resumida_ = nullptr;
    QRadioButton* completa_ = nullptr;
    QRadioButton* agendamento_ = nullptr;
    QRadioButton* porNome_ = nullptr;
    QLineEdit* agendaInicial_ = nullptr;
    QLineEdit* agendaFinal_ = nullptr;
    QRadioButton* apenasTipoAgenda_ = nullptr;
    QRadioButton* excetoTipoAgenda_ = nullptr;
    QLineEdit* tiposAgenda_ = nullptr;
    QPushButton* pickAgendaType_ = nullptr;
    QLineEdit* layoutCodigo_ = nullptr;
    QComboBox* layout_ = nullptr;
    QCheckBox* naoExibirSalario_ = nullptr;
    QComboBox* mesAniversario_ = nullptr;
    QLineEdit* admissaoIni_ = nullptr;
    QLineEdit* admissaoFim_ = nullptr;
    QLineEdit* demissaoIni_ = nullptr;
    QLineEdit* demissaoFim_ = nullptr;
    QLineEdit* fichamentoIni_ = nullptr;
    QLineEdit* fichamentoFim_ = nullptr;
    QCheckBox* resumoFuncoes_ = nullptr;
    QCheckBox* contratoVencido_ = nullptr;
    QPushButton* imprimir_ = nullptr;
};

}  // namespace listings
