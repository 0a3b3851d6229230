#pragma once

#include "core/TfrmBase.h"
#include "payslip/SubstitutePeriod.h"
#include "payslip/TFiltrosCdsFolha.h"
#include "payslip/TdmImpRecibo.h"
#include "reports/EmailSettings.h"
#include "platform/textprinter/TextPrinter.h"

#include <QDate>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace core {
class TdmPrinc;
}
namespace reports {
class ReportUi;
}

namespace payslip {

// "Emissão do Recibo": prints the payslips of one order in a range of
// competences, on the dot-matrix printer ("Matricial", built in or through a
// form layout) or through the report template ("Laser").
class TfrmImpRecibo : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmImpRecibo(core::TdmPrinc& dm, QWidget* parent = nullptr);
    ~TfrmImpRecibo() override;

    // For the entry screen: the one sheet of an employee, competence and
    // order, then printed with the chosen action.
    void presetSheet(const QString& competence, int employee, const QString& order);
    void printSheet(const QString& competence, int employee, const QString& order, bool dotMatrix);

    // The choices of "Imprimir".
    void imprimirMatricial();
    void imprimirLaser();
    // "Enviar por e-mail": one PDF per employee through the report
    // template, to the employee's EMAIL_FU; the list of sent and failed
    // is shown at the end.
    void enviarPorEmail();
    const QList<MailResult>& lastMailResults() const { return mailResults_; }
    // Sends in place of the installation's SMTP server settings (tests).
    void setMailSender(reports::MailSender sender) { mailSender_ = std::move(sender); }
    // Shows the list of results (default: the window "Envio de Recibos").
    void setMailResultViewer(std::function<void(const QList<MailResult>&)> viewer) { mailViewer_ = std::move(viewer); }

    // The filters as the fields stand.
    TFiltrosCdsFolha filters() const;

    // Chosen form layout: the code field's number (0 when empty).
    int layoutCode() const;

    // Where the program's folders are ("Layout_Form"); empty: the executable's.
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    // Sends dot-matrix jobs straight to `output` instead of the preview.
    void setPrintOutput(std::shared_ptr<textprinter::TextOutput> output) { output_ = std::move(output); }
    // The report component's windows (null: the real ones).
    void setReportUi(reports::ReportUi* ui) { reportUi_ = ui; }
    // Replaces the "Substituir Período" dialog.
    using SubstituteAsker = std::function<SubstitutePeriod(const QDate&, const QDate&, bool)>;
    void setSubstituteAsker(SubstituteAsker asker) { askSubstitute_ = std::move(asker); }

    // The last dot-matrix job.
    const textprinter::TextDocument& lastDocument() const { return printer_.document(); }

    QLineEdit* competenciaInicial() const { return competenciaInicial_; }
    QLineEdit* competenciaFinal() const { return competenciaFinal_; }
    QComboBox* ordem() const { return ordem_; }
    QRadioButton* apenasFuncionarios() const { return apenasFuncionarios_; }
    QRadioButton* excetoFuncionarios() const { return excetoFuncionarios_; }
    QLineEdit* funcionarios() const { return funcionarios_; }
    QRadioButton* apenasDepartamentos() const { return apenasDepartamentos_; }
    QRadioButton* excetoDepartamentos() const { return excetoDepartamentos_; }
    QLineEdit* departamentos() const { return departamentos_; }
    QCheckBox* ordenarPorCodigo() const { return ordenarPorCodigo_; }
    QCheckBox* apenasAtivos() const { return apenasAtivos_; }
    QLineEdit* layoutCodigo() const { return layoutCodigo_; }
    QComboBox* layout() const { return layout_; }

private:
    void buildUi();
    void loadLayouts();
    void layoutCodeTyped();
    void pickEmployee();
    void pickDepartment();
    bool checkFilters(TFiltrosCdsFolha& out);
    void printBuiltIn(const QList<TRegRecibo>& records, const TdmImpRecibo::Settings& settings);
    void printThroughLayout(const QList<TRegRecibo>& records, const TdmImpRecibo::Settings& settings);
    int chooseMailTemplate();
    void showMailResults(const QList<MailResult>& results);
    void routeOutput();

    core::TdmPrinc& dm_;
    TdmImpRecibo data_;
    textprinter::TextPrinter printer_;
    std::shared_ptr<textprinter::TextOutput> output_;
    reports::ReportUi* reportUi_ = nullptr;
    SubstituteAsker askSubstitute_;
    QString programFolder_;
    reports::MailSender mailSender_;
    std::function<void(const QList<MailResult>&)> mailViewer_;
    QList<MailResult> mailResults_;

    QLineEdit* competenciaInicial_;
    QLineEdit* competenciaFinal_;
    QComboBox* ordem_;
    QRadioButton* apenasFuncionarios_;
    QRadioButton* excetoFuncionarios_;
    QLineEdit* funcionarios_;
    QRadioButton* apenasDepartamentos_;
    QRadioButton* excetoDepartamentos_;
    QLineEdit* departamentos_;
    QCheckBox* ordenarPorCodigo_;
    QCheckBox* apenasAtivos_;
    QLineEdit* layoutCodigo_;
    QComboBox* layout_;
};

}  // namespace payslip
