#pragma once

#include "core/RecordSet.h"
#include "core/TfrmBase.h"
#include "listings/TdmContratoExperiencia.h"
#include "platform/textprinter/TextPrinter.h"

#include <QDate>

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QRadioButton;
class QTableView;
class QLabel;
class QLineEdit;

namespace core {
class RecordSetModel;
}
namespace reports {
class ReportUi;
}

namespace listings {

// "Contrato de Experiência / Aviso Prévio": one hiring document of one
// employee, from a text template on the dot-matrix printer ("Matricial")
// or through a report template ("Laser").
class TfrmContratoExperiencia : public core::TfrmBase {
    Q_OBJECT
public:
    using Clock = std::function<QDate()>;

    explicit TfrmContratoExperiencia(core::TdmPrinc& dm, QWidget* parent = nullptr);
    ~TfrmContratoExperiencia() override;

    void imprimir(bool dotMatrix);

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setTemplatesFolder(const QString& folder) { templatesFolder_ = folder; }
    void setPrintOutput(std::shared_ptr<textprinter::TextOutput> output) { output_ = std::move(output); }
    void setReportUi(reports::ReportUi* ui) { reportUi_ = ui; }
    const textprinter::TextDocument& lastDocument() const { return printer_.document(); }
    const core::RecordSet& record() const { return record_; }

    QLineEdit* funcionario() const { return funcionario_; }
    QLabel* nome() const { return nome_; }
    // "Tamanho Fonte:": 0 "Normal ", 1 "Comp 12", 2 "Comp 17".
    QRadioButton* tamanhoFonte(int index) const;
    QComboBox* tipoRelatorio() const { return tipoRelatorio_; }
    QTableView* dados() const { return dados_; }
    // The explanation of the template files, then the grid of the last record.
    void exibirDados();

private:
    void buildUi();
    void codeChanged();

    core::TdmPrinc& dm_;
    TdmContratoExperiencia data_;
    Clock clock_;
    QString templatesFolder_;
    std::shared_ptr<textprinter::TextOutput> output_;
    reports::ReportUi* reportUi_ = nullptr;
    textprinter::TextPrinter printer_;
    core::RecordSet record_;

    QLineEdit* funcionario_ = nullptr;
    QLabel* nome_ = nullptr;
    QButtonGroup* tamanhoFonte_ = nullptr;
    QComboBox* tipoRelatorio_ = nullptr;
    QTableView* dados_ = nullptr;
    core::RecordSetModel* model_ = nullptr;
};

}  // namespace listings
