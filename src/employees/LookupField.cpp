/*
 * Lays a code box and a description list side by side and keeps them in step only on operator
 * actions. textEdited and activated are not emitted by setText or setCurrentIndex, so neither
 * handler re-triggers the other. The value is always read from the code box.
 */
#include "employees/LookupField.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace employees {

LookupField::LookupField(int codeLength, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    code_ = new QLineEdit(this);
    code_->setMaxLength(codeLength);
    // Example: a code length of 3 gives 24 + 30 = 54 pixels.
    code_->setFixedWidth(24 + 10 * codeLength);
    list_ = new QComboBox(this);
    list_->setMinimumContentsLength(12);
    list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    layout->addWidget(code_);
    layout->addWidget(list_, 1);
    // Only the control being changed by the operator moves the other one.
    connect(code_, &QLineEdit::textEdited, this,
            [this](const QString& text) { list_->setCurrentIndex(list_->findData(text.trimmed())); });
    connect(list_, &QComboBox::activated, this, [this](int index) { code_->setText(list_->itemData(index).toString()); });
}

void LookupField::setItems(const QList<QPair<QString, QString>>& items)
{
    // Clearing the list drops its selection, so the code is kept first and then selected again
    // among the new items.
    const QString current = code();
    list_->clear();
    for (const auto& [code, description] : items)
        list_->addItem(description, code);
    setCode(current);
}

QString LookupField::code() const { return code_->text().trimmed(); }

void LookupField::setCode(const QString& code)
{
    code_->setText(code);
    list_->setCurrentIndex(code.isEmpty() ? -1 : list_->findData(code));
}

void LookupField::setEditable(bool editable)
{
    code_->setReadOnly(!editable);
    list_->setEnabled(editable);
}

}  // namespace employees
