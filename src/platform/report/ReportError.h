#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// A problem with a template or its data (does not parse, names a field that
// does not exist ...). The text names the template and the problem.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace report
