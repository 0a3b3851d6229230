/*
 * Modal dialog that shows the original period as labels and takes a replacement in two masked date
 * fields. accept refuses closing through OK while SubstitutePeriod::refusal reports a problem and
 * focuses the field it names. Ask runs the dialog and builds the answer with substitute, which
 * repeats the same check and gives an empty SubstitutePeriod when the fields are refused, for
 * instance after closing without OK.
 */
#include "payslip/TfrmSubstituirPeriodo.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace payslip {

TfrmSubstituirPeriodo::TfrmSubstituirPeriodo(const QDate& initial, const QDate& final, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Substituir Período"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Substituir Periodo:"), this), 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Inicial:"), this), 1, 0);
    grid->addWidget(new QLabel(core::BrFormat::date(initial), this), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Final:"), this), 2, 0);
    grid->addWidget(new QLabel(core::BrFormat::date(final), this), 2, 1);
    porInicial_ = new QLineEdit(this);
    porFinal_ = new QLineEdit(this);
    for (QLineEdit* field : {porInicial_, porFinal_})
        field->setInputMask(QStringLiteral("99/99/9999;_"));
    grid->addWidget(new QLabel(QStringLiteral("Por:"), this), 1, 2);
    grid->addWidget(porInicial_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Por:"), this), 2, 2);
    grid->addWidget(porFinal_, 2, 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSubstituirPeriodo::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

namespace {

// The typed text without the mask's blanks: "  /  /    " is nothing typed.
QString typed(const QLineEdit* field)
{
    const QString text = field->text();
    // isFilled decides whether anything was typed; an unfilled mask becomes an empty string, which
    // refusal treats as no date.
    return SubstitutePeriod::isFilled(text) ? text : QString();
}

}  // namespace

void TfrmSubstituirPeriodo::accept()
{
    int which = 0;
    // refusal sets which to point at the bad field: 0 means the initial date, anything else the
    // final one.
    const QString refusal = SubstitutePeriod::refusal(typed(porInicial_), typed(porFinal_), which);
    if (!refusal.isEmpty()) {
        core::Dialogs::Warning(refusal, this);
        (which == 0 ? porInicial_ : porFinal_)->setFocus();
        return;
    }
    QDialog::accept();
}

SubstitutePeriod TfrmSubstituirPeriodo::substitute(bool replaceLineDates) const
{
    const QString from = typed(porInicial_);
    const QString to = typed(porFinal_);
    int which = 0;
    // Repeats accept's check, so a dialog closed by Esc with bad dates yields a default
    // SubstitutePeriod.
    if (!SubstitutePeriod::refusal(from, to, which).isEmpty())
        return SubstitutePeriod();
    return SubstitutePeriod::from(from, to, replaceLineDates);
}

SubstitutePeriod TfrmSubstituirPeriodo::Ask(const QDate& initial, const QDate& final, bool replaceLineDates,
                                            QWidget* parent)
{
    TfrmSubstituirPeriodo dialog(initial, final, parent);
    // The result of exec is ignored; the answer comes only from the fields.
    dialog.exec();
    return dialog.substitute(replaceLineDates);
}

}  // namespace payslip
