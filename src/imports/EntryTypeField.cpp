/*
 * Builds the entry type control: a short code edit beside a combo of descriptions loaded from the
 * given query, each item holding its numeric code as data. Typing a code selects the matching
 * item, and choosing an item writes its code back, so either half can be used. The blank first
 * item stands for no valid code.
 */
#include "imports/EntryTypeField.h"

#include "core/TfrmBase.h"
#include "platform/firebird/Connection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace imports {

EntryTypeField::EntryTypeField(fb::Connection& connection, const QString& sql, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("edtTipoLancamento"));
    // Nine digits keep any typed code within int range for the toInt below, since 999999999 still
    // fits.
    code_->setMaxLength(9);
    code_->setMaximumWidth(70);
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("cbTipoLancamento"));
    list_->setMinimumWidth(260);
    // Item 0 is the blank choice with data 0. Unknown codes fall back to it, and description()
    // treats index 0 as none.
    list_->addItem(QString(), 0);
    // The list is kept as built when the window is first shown.
    core::TfrmBase::markDateField(list_);
    for (const auto& row : connection.query(sql).rows)
        list_->addItem(row[1].toString(), int(row[0].toInt()));
    layout->addWidget(code_);
    layout->addWidget(list_, 1);
    setFocusProxy(code_);

    connect(code_, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const int typed = text.trimmed().toInt(&ok);
        // Zero, negative or non-numeric text, or a code missing from the list, selects the blank
        // item: "abc" and "0" both give index 0.
        const int index = ok && typed > 0 ? list_->findData(typed) : -1;
        list_->setCurrentIndex(index < 0 ? 0 : index);
    });
    // activated fires only on the user's own choice, not on the setCurrentIndex above, so the two
    // handlers don't trigger each other in a loop.
    connect(list_, &QComboBox::activated, this, [this](int index) {
        const int chosen = list_->itemData(index).toInt();
        // Picking the blank item clears the code.
        code_->setText(chosen > 0 ? QString::number(chosen) : QString());
    });
}

QString EntryTypeField::codeText() const { return code_->text().trimmed(); }

QString EntryTypeField::description() const { return list_->currentIndex() > 0 ? list_->currentText() : QString(); }

}  // namespace imports
