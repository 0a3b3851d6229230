#pragma once

#include <QString>

#include <stdexcept>

namespace payslip {

// A filter the operator typed that cannot be used; the text is for the
// operator and `field` names the control to focus.
class PayslipFilterError : public std::runtime_error {
public:
    PayslipFilterError(const QString& message, const QString& field)
        : std::runtime_error(message.toStdString()), message_(message), field_(field)
    {
    }
    const QString& message() const { return message_; }
    const QString& field() const { return field_; }

private:
    QString message_;
    QString field_;
};

}  // namespace payslip
