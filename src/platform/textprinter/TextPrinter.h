#pragma once

#include "platform/textprinter/TextDocument.h"
#include "platform/textprinter/TextOutput.h"

#include <QString>

#include <functional>
#include <memory>

namespace textprinter {

// The dot-matrix printing facility: a job of pages of fixed lines and
// columns, text placed at (line, column) left-aligned, right-aligned or
// centred with a font (pitch, expanded, bold), new pages, and on closing
// the job handed to its output (the preview by default).
//
// Positions are checked: a line outside 1..pageLength (plus the allowed
// overflow) or a column outside 1..columns raises TextPrinterError.
class TextPrinter {
public:
    TextPrinter();
    ~TextPrinter();
    TextPrinter(const TextPrinter&) = delete;
    TextPrinter& operator=(const TextPrinter&) = delete;

    // Settings, fixed while a job is open.
    void setPageLength(int lines);
    int pageLength() const { return format_.pageLength; }
    void setLinesPerInch(int lpi);  // 8 gives 8, anything else 6
    int linesPerInch() const { return format_.linesPerInch; }
    void setColumns(int columns);
    int columns() const { return format_.columns; }
    void setDefaultPitch(Pitch pitch);
    Pitch defaultPitch() const { return format_.defaultPitch; }
    // Lines below the page length that a job may still use (they print on
    // the same sheet); 0 by default.
    void setOverflowLines(int lines) { overflow_ = lines < 0 ? 0 : lines; }
    int overflowLines() const { return overflow_; }
    void setTransliterate(bool on) { transliterate_ = on; }
    bool transliterate() const { return transliterate_; }
    void setPreview(bool on) { preview_ = on; }
    bool preview() const { return preview_; }
    void setTitle(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }
    // Where a closed job goes when preview is off, and where the preview's
    // print button sends it (null there: the print dialog).
    void setOutput(std::shared_ptr<TextOutput> output) { output_ = std::move(output); }

    // Called with the page number whenever a page starts (the first too).
    void onNewPage(std::function<void(int)> handler) { newPageHandler_ = std::move(handler); }

    void open();
    bool isOpen() const { return open_; }
    void print(int line, int column, const QString& text, const TextFont& font = {});
    // The text ends just before `column` (starts at column minus its printed
    // width, never before column 1).
    void printRight(int line, int column, const QString& text, const TextFont& font = {});
    // The text's middle at `column`: start = column - width / 2, at least 1.
    void printCentered(int line, int column, const QString& text, const TextFont& font = {});
    void newPage();
    int pageNumber() const { return int(document_.pages.size()); }
    // Ends the job and delivers it: to the preview when preview is on,
    // otherwise to the output (an error without one). Errors are raised.
    void close();
    // Ends the job without printing anything.
    void abort();
    bool wasAborted() const { return aborted_; }

    // The job as printed so far (kept after closing).
    const TextDocument& document() const { return document_; }

private:
    void place(int line, int column, const QString& text, const TextFont& font);
    void requireOpen() const;

    PageFormat format_;
    int overflow_ = 0;
    bool transliterate_ = true;
    bool preview_ = true;
    QString title_;
    std::shared_ptr<TextOutput> output_;
    std::function<void(int)> newPageHandler_;
    TextDocument document_;
    bool open_ = false;
    bool aborted_ = false;
};

}  // namespace textprinter
