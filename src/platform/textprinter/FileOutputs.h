#pragma once

#include "platform/textprinter/TextOutput.h"

#include <QString>
#include <QStringList>

namespace textprinter {

// The job's text grid as a UTF-8 file (pages separated by form feeds).
class PlainTextOutput : public TextOutput {
public:
    explicit PlainTextOutput(QString path) : path_(std::move(path)) {}
    void deliver(const TextDocument& document) override;

private:
    QString path_;
};

// The job drawn as a PDF file, one PDF page per printed page.
class PdfTextOutput : public TextOutput {
public:
    explicit PdfTextOutput(QString path) : path_(std::move(path)) {}
    void deliver(const TextDocument& document) override;

private:
    QString path_;
};

// The job as an ESC/P stream for a real dot-matrix printer: to a file, to
// a printer device (a parallel or USB port), or to a print queue that takes
// raw jobs ("lp -d <queue> -o raw", run with an argument list, no shell).
class RawPrinterOutput : public TextOutput {
public:
    enum class Kind { File, Device, Queue };

    static RawPrinterOutput toFile(const QString& path) { return RawPrinterOutput(Kind::File, path); }
    static RawPrinterOutput toDevice(const QString& device) { return RawPrinterOutput(Kind::Device, device); }
    static RawPrinterOutput toQueue(const QString& queue) { return RawPrinterOutput(Kind::Queue, queue); }

    void deliver(const TextDocument& document) override;

    // The program and arguments that send a job to a queue.
    QString queueProgram() const { return QStringLiteral("lp"); }
    QStringList queueArguments(const QString& title) const;
    void setQueueProgram(const QString& program) { program_ = program; }
    void setCodePage850(bool on) { codePage850_ = on; }

    Kind kind() const { return kind_; }
    const QString& target() const { return target_; }

private:
    RawPrinterOutput(Kind kind, QString target) : kind_(kind), target_(std::move(target)) {}
    Kind kind_;
    QString target_;
    QString program_;
    bool codePage850_ = true;
};

// Writes bytes all or nothing (a temporary file renamed at the end).
void writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace textprinter
