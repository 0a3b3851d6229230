/*
 * A modal choice among saving the edited template, creating a new one or cancelling. "Salvar
 * Relatório" is preselected, the title-bar close button is removed and reject does nothing, so the
 * window closes only through "OK". choice then reads whichever radio button is checked.
 */
#include "reports/TfrmSalvarFastReport.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports {

TfrmSalvarFastReport::TfrmSalvarFastReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmSalvarFastReport"));
    setWindowTitle(QStringLiteral("Salvar Fast Report"));
    // Together with the empty reject, this makes "OK" the only way out, so choice always reflects
    // a deliberate selection.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Opções para Salvar o Relatório "), this);
    auto* groupLayout = new QVBoxLayout(group);
    save_ = new QRadioButton(QStringLiteral("Salvar Relatório"), group);
    save_->setObjectName(QStringLiteral("rbSalvar"));
    create_ = new QRadioButton(QStringLiteral("Criar Novo Relatório"), group);
    create_->setObjectName(QStringLiteral("rbNovo"));
    cancel_ = new QRadioButton(QStringLiteral("Cancelar"), group);
    cancel_->setObjectName(QStringLiteral("rbCancelar"));
    save_->setChecked(true);
    groupLayout->addWidget(save_);
    groupLayout->addWidget(create_);
    groupLayout->addWidget(cancel_);
    layout->addWidget(group);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The three buttons share one group, so at most one is checked. Any state other than the two
// tested falls back to Save, the preselected option.
ReportUi::SaveChoice TfrmSalvarFastReport::choice() const
{
    if (create_->isChecked())
        return ReportUi::SaveChoice::CreateNew;
    if (cancel_->isChecked())
        return ReportUi::SaveChoice::Cancel;
    return ReportUi::SaveChoice::Save;
}

}  // namespace reports
