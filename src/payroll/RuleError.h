#pragma once

#include <QString>

#include <stdexcept>

namespace payroll {

// A data rule refused a post or a save. The text is the operator's message;
// `field` names the column at fault, when there is one.
class RuleError : public std::runtime_error {
public:
    explicit RuleError(const QString& text, const QString& field = QString())
        : std::runtime_error(text.toStdString()), text_(text), field_(field)
    {
    }

    const QString& text() const { return text_; }
    const QString& field() const { return field_; }

private:
    QString text_;
    QString field_;
};

}  // namespace payroll
