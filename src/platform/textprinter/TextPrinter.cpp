/*
 * Builds a print job in memory as a TextDocument. open starts a fresh document with the current
 * title, a copy of the format and one empty page. The print variants all go through place, which
 * checks the position and appends a run to the last page, and newPage adds pages. close hands the
 * finished document to a preview or to the configured output. print, newPage and close raise
 * TextPrinterError unless open has run first.
 */
#include "platform/textprinter/TextPrinter.h"

#include "platform/textprinter/Transliteration.h"

#include <algorithm>

namespace textprinter {

TextPrinter::TextPrinter() = default;
TextPrinter::~TextPrinter() = default;

void TextPrinter::setPageLength(int lines)
{
    if (lines < 1)
        throw TextPrinterError(QStringLiteral("Tamanho de página inválido: %1 linhas.").arg(lines));
    format_.pageLength = lines;
}

// Only 8 is kept; 0, 12 or any other value sets 6.
void TextPrinter::setLinesPerInch(int lpi) { format_.linesPerInch = lpi == 8 ? 8 : 6; }

void TextPrinter::setColumns(int columns)
{
    if (columns < 1)
        throw TextPrinterError(QStringLiteral("Número de colunas inválido: %1.").arg(columns));
    format_.columns = columns;
}

void TextPrinter::setDefaultPitch(Pitch pitch) { format_.defaultPitch = pitch; }

void TextPrinter::open()
{
    // Resetting drops the pages and runs of any earlier job, whether it was closed or aborted.
    document_ = TextDocument();
    document_.title = title_;
    document_.format = format_;
    document_.pages.append(TextPage());
    open_ = true;
    aborted_ = false;
    // The handler hears about page 1 here, since no newPage call creates it.
    if (newPageHandler_)
        newPageHandler_(1);
}

void TextPrinter::requireOpen() const
{
    if (!open_)
        throw TextPrinterError(QStringLiteral("Nenhum trabalho de impressão aberto."));
}

void TextPrinter::place(int line, int column, const QString& text, const TextFont& font)
{
    requireOpen();
    const int lastLine = format_.pageLength + overflow_;
    if (line < 1 || line > lastLine)
        throw TextPrinterError(
            QStringLiteral("Linha %1 fora da página (1 a %2): \"%3\"").arg(line).arg(lastLine).arg(text));
    if (column < 1 || column > format_.columns)
        throw TextPrinterError(
            QStringLiteral("Coluna %1 fora da página (1 a %2): \"%3\"").arg(column).arg(format_.columns).arg(text));
    // The position checks run first, so an empty text at a bad position still raises an error,
    // while a valid empty text adds nothing.
    if (text.isEmpty())
        return;
    // Text is transliterated once, when stored, so the document holds what the printer will
    // receive.
    document_.pages.last().runs.append({line, column, transliterate_ ? textprinter::transliterate(text) : text, font});
}

void TextPrinter::print(int line, int column, const QString& text, const TextFont& font)
{
    place(line, column, text, font);
}

void TextPrinter::printRight(int line, int column, const QString& text, const TextFont& font)
{
    const int width = printedWidth(text, font, format_.defaultPitch);
    // Example: text 10 wide ending before column 40 starts at 30; a width of 50 would start before
    // 1, so it is clamped to 1.
    place(line, std::max(1, column - width), text, font);
}

void TextPrinter::printCentered(int line, int column, const QString& text, const TextFont& font)
{
    const int width = printedWidth(text, font, format_.defaultPitch);
    // Integer halving: text 9 wide centred on column 40 starts at 40 - 4 = 36.
    place(line, std::max(1, column - width / 2), text, font);
}

void TextPrinter::newPage()
{
    requireOpen();
    document_.pages.append(TextPage());
    if (newPageHandler_)
        newPageHandler_(int(document_.pages.size()));
}

void TextPrinter::close()
{
    requireOpen();
    // The job is marked closed before delivery, so it stays closed even if delivery throws; the
    // document itself is kept.
    open_ = false;
    if (preview_)
        makePreviewOutput(output_)->deliver(document_);
    else if (output_)
        output_->deliver(document_);
    else
        throw TextPrinterError(QStringLiteral("Nenhuma saída de impressão configurada."));
}

void TextPrinter::abort()
{
    open_ = false;
    // Aborting leaves the document as it was; the next open clears it.
    aborted_ = true;
}

}  // namespace textprinter
