/*
 * Delivers a text document as a UTF-8 plain text file, as a PDF painted page by page with
 * TextPagePainter, or as ESC/P bytes sent to a file, a device or a print queue program. Files go
 * through writeFileAtomically, where QSaveFile replaces the target only after the whole write
 * commits. Every failure raises a TextPrinterError with a Portuguese message naming the path or
 * printer and the system's reason.
 */
#include "platform/textprinter/FileOutputs.h"

#include "platform/textprinter/EscPEncoder.h"
#include "platform/textprinter/TextPagePainter.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSaveFile>

namespace textprinter {

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TextPrinterError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
    // A short write or a failed commit throws; without commit the QSaveFile leaves the existing
    // target untouched.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TextPrinterError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
}

void PlainTextOutput::deliver(const TextDocument& document)
{
    writeFileAtomically(path_, document.plainText().toUtf8());
}

void PdfTextOutput::deliver(const TextDocument& document)
{
    // The PDF is built in memory, so the file is written only once the document is complete.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Talvik Folha"));
        // At 300 dpi the paint rectangle is the page size in inches times the resolution: 8.5 × 11
        // inches gives 2550 × 3300.
        writer.setResolution(300);
        auto pageSize = [&](int index) {
            // ExactMatch keeps the computed size instead of snapping it to a named paper size.
            return QPageSize(TextPagePainter::pageSizeInches(document, index), QPageSize::Inch, QString(),
                             QPageSize::ExactMatch);
        };
        writer.setPageSize(pageSize(0));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // An empty document still yields one page, painted with index 0.
        const int pages = std::max<int>(1, int(document.pages.size()));
        for (int p = 0; p < pages; ++p) {
            if (p > 0) {
                // Each later page sets its own size before newPage, so pages in one PDF may differ
                // in size.
                writer.setPageSize(pageSize(p));
                writer.newPage();
            }
            const QSizeF inches = TextPagePainter::pageSizeInches(document, p);
            TextPagePainter::paint(document, p, painter,
                                   QRectF(0, 0, inches.width() * writer.resolution(), inches.height() * writer.resolution()));
        }
        painter.end();
    }
    writeFileAtomically(path_, buffer.data());
}

QStringList RawPrinterOutput::queueArguments(const QString& title) const
{
    // The target follows "-d" and raw mode is asked with "-o raw"; "-t" with the title is added
    // only when the title is not empty.
    QStringList args{QStringLiteral("-d"), target_, QStringLiteral("-o"), QStringLiteral("raw")};
    if (!title.isEmpty())
        args << QStringLiteral("-t") << title;
    return args;
}

void RawPrinterOutput::deliver(const TextDocument& document)
{
    const QByteArray bytes = EscPEncoder(codePage850_).encode(document);
    switch (kind_) {
    case Kind::File:
        writeFileAtomically(target_, bytes);
        return;
    case Kind::Device: {
        QFile device(target_);
        // The device is opened unbuffered, and a short write throws.
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw TextPrinterError(
                QStringLiteral("Não foi possível abrir a impressora \"%1\": %2").arg(target_, device.errorString()));
        if (device.write(bytes) != bytes.size())
            throw TextPrinterError(
                QStringLiteral("Falha ao enviar para a impressora \"%1\": %2").arg(target_, device.errorString()));
        return;
    }
    case Kind::Queue: {
        // An empty target, or one starting with '-', is refused so it cannot be read as an option
        // by the queue program.
        if (target_.isEmpty() || target_.startsWith(u'-'))
            throw TextPrinterError(QStringLiteral("Fila de impressão inválida: \"%1\"").arg(target_));
        QProcess process;
        // A set program_ overrides queueProgram().
        process.start(program_.isEmpty() ? queueProgram() : program_, queueArguments(document.title));
        if (!process.waitForStarted(10000))
            throw TextPrinterError(QStringLiteral("Não foi possível iniciar \"%1\": %2")
                                       .arg(program_.isEmpty() ? queueProgram() : program_, process.errorString()));
        process.write(bytes);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        // After waiting up to 60 seconds, a crash or a nonzero exit code throws with the program's
        // standard error as the reason.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            throw TextPrinterError(QStringLiteral("A fila de impressão \"%1\" recusou o trabalho: %2")
                                       .arg(target_, QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
        return;
    }
    }
}

}  // namespace textprinter
