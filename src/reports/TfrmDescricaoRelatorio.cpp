/*
 * A small modal dialog asking for a template's description, prefilled with the text it is given.
 * "Gravar" runs the optional check on the trimmed text and closes only when the check returns an
 * empty message; "Desistir" rejects.
 */
#include "reports/TfrmDescricaoRelatorio.h"

#include "core/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

TfrmDescricaoRelatorio::TfrmDescricaoRelatorio(const QString& description, std::function<QString(const QString&)> check,
                                               QWidget* parent)
    : QDialog(parent), check_(std::move(check))
{
    setObjectName(QStringLiteral("TfrmDescricaoRelatorio"));
    setWindowTitle(QStringLiteral("Descrição do Relatório"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Descrição:"), this));
    edit_ = new QLineEdit(description, this);
    edit_->setObjectName(QStringLiteral("edtDescricao"));
    edit_->setMaxLength(255);
    layout->addWidget(edit_);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Gravar"), this);
    save->setObjectName(QStringLiteral("btnGravar"));
    auto* cancel = new QPushButton(QStringLiteral("Desistir"), this);
    cancel->setObjectName(QStringLiteral("btnDesistir"));
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(420, 110);
    connect(save, &QPushButton::clicked, this, &TfrmDescricaoRelatorio::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The text is trimmed, so surrounding spaces reach neither the check nor the caller.
QString TfrmDescricaoRelatorio::description() const { return edit_->text().trimmed(); }

void TfrmDescricaoRelatorio::save()
{
    // The check runs only when one was given and the trimmed text is not empty. An empty
    // description is therefore accepted without asking the check.
    const QString message = check_ && !description().isEmpty() ? check_(description()) : QString();
    // Any non-empty message counts as a refusal: it is shown, focus returns to the field, and the
    // dialog stays open.
    if (!message.isEmpty()) {
        core::Dialogs::Warning(message, this);
        edit_->setFocus();
        return;
    }
    accept();
}

}  // namespace reports
