#pragma once

#include "platform/textprinter/TextDocument.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace textprinter {

// A failure of the text printer (a position outside the page, a job not
// open, an output that cannot be written). The text is for the operator.
class TextPrinterError : public std::runtime_error {
public:
    explicit TextPrinterError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Where a closed job goes: a preview window, a file, a printer.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    // Raises TextPrinterError when the job cannot be delivered.
    virtual void deliver(const TextDocument& document) = 0;
};

// Keeps nothing and shows nothing; the job stays readable on the printer.
class NullTextOutput : public TextOutput {
public:
    void deliver(const TextDocument&) override {}
};

// The screen preview with its print and save buttons (modal). Its print
// button sends the job to `printTarget` when given (a raw printer, say),
// otherwise to a printer chosen in the print dialog.
std::unique_ptr<TextOutput> makePreviewOutput(std::shared_ptr<TextOutput> printTarget = {});

}  // namespace textprinter
