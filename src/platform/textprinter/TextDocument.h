#pragma once

#include "platform/textprinter/TextFont.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace textprinter {

// One piece of text placed on a page. Lines and columns count from 1;
// the column is the start column in the grid of the job's default pitch.
struct TextRun {
    int line = 1;
    int column = 1;
    QString text;
    TextFont font;
};

// One printed page: the pieces in the order they were printed.
struct TextPage {
    QList<TextRun> runs;

    // The page as a grid of text: one string per line (1..lines), each
    // character at its column; later pieces overwrite earlier ones. Lines are
    // padded to `columns` (and longer when a piece runs past the edge).
    QStringList grid(int lines, int columns) const;
    // Same grid with trailing blanks removed from every line.
    QStringList trimmedGrid(int lines, int columns) const;
    // Highest line that holds text.
    int lastUsedLine() const;
};

// Page geometry of a job.
struct PageFormat {
    int pageLength = 66;     // lines per page
    int linesPerInch = 6;    // 6 or 8
    int columns = 80;
    Pitch defaultPitch = Pitch::Cpi10;
};

// A finished (or running) print job: what every output reads.
struct TextDocument {
    QString title;
    PageFormat format;
    QList<TextPage> pages;

    // Lines a page actually uses: the page length, or more when pieces were
    // placed below it.
    int linesOf(int pageIndex) const;
    // Every page's trimmed grid, pages separated by a form feed character.
    QString plainText() const;
};

// Width, in columns of the default pitch, that a text takes when printed
// with the given font (expanded doubles it).
int printedWidth(const QString& text, const TextFont& font, Pitch defaultPitch);

}  // namespace textprinter
