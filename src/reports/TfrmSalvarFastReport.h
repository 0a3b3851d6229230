#pragma once

#include "reports/ReportUi.h"

#include <QDialog>

class QRadioButton;

namespace reports {

// "Salvar Fast Report": " Opções para Salvar o Relatório " with
// "Salvar Relatório" (preselected), "Criar Novo Relatório" and "Cancelar";
// it closes only through "OK".
class TfrmSalvarFastReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSalvarFastReport(QWidget* parent = nullptr);
    ReportUi::SaveChoice choice() const;
    void reject() override {}  // only "OK" closes it

private:
    QRadioButton* save_;
    QRadioButton* create_;
    QRadioButton* cancel_;
};

}  // namespace reports
