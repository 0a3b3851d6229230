#pragma once

#include <QString>

#include <stdexcept>

namespace bankfiles {

// A remittance step refused or failed. The text is the operator's message;
// `field` names the screen field at fault, when there is one.
class RemittanceError : public std::runtime_error {
public:
    explicit RemittanceError(const QString& text, const QString& field = QString())
        : std::runtime_error(text.toStdString()), text_(text), field_(field)
    {
    }
    const QString& text() const { return text_; }
    const QString& field() const { return field_; }

private:
    QString text_;
    QString field_;
};

}  // namespace bankfiles
