/*
 * Renders pages of placed text runs into character grids and plain text, and measures how wide a
 * text prints in columns of the job's default pitch.
 */
#include "platform/textprinter/TextDocument.h"

#include <algorithm>
#include <cmath>

namespace textprinter {

QStringList TextPage::grid(int lines, int columns) const
{
    lines = std::max(lines, lastUsedLine());
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << QString(columns, u' ');
    for (const TextRun& run : runs) {
        if (run.line < 1 || run.line > lines)
            continue;
        QString& row = out[run.line - 1];
        const int start = run.column - 1;
        // A run past the edge lengthens the row: column 5, text AB and 4 columns give four blanks
        // followed by AB.
        if (row.size() < start + run.text.size())
            row = row.leftJustified(start + int(run.text.size()), u' ');
        row.replace(start, run.text.size(), run.text);
    }
    return out;
}

QStringList TextPage::trimmedGrid(int lines, int columns) const
{
    QStringList out = grid(lines, columns);
    for (QString& line : out) {
        int end = int(line.size());
        while (end > 0 && line[end - 1] == u' ')
            --end;
        line.truncate(end);
    }
    return out;
}

int TextPage::lastUsedLine() const
{
    int last = 0;
    for (const TextRun& run : runs)
        last = std::max(last, run.line);
    return last;
}

int TextDocument::linesOf(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pages.size())
        return format.pageLength;
    return std::max(format.pageLength, pages[pageIndex].lastUsedLine());
}

QString TextDocument::plainText() const
{
    QString out;
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            out += u'\f';
        const QStringList lines = pages[p].trimmedGrid(linesOf(p), format.columns);
        int used = int(lines.size());
        // Trailing empty lines of each page are dropped; a form feed separates pages but none
        // follows the last.
        while (used > 0 && lines[used - 1].isEmpty())
            --used;
        for (int i = 0; i < used; ++i)
            out += lines[i] + u'\n';
    }
    return out;
}

int printedWidth(const QString& text, const TextFont& font, Pitch defaultPitch)
{
    const double perChar = realCpi(defaultPitch) / realCpi(font.pitch) * (font.expanded ? 2.0 : 1.0);
    // With default 17 cpi (120/7) and font 10 cpi each character takes about 1.714 columns, so 3
    // characters take ceil(5.14) = 6; the 1e-9 keeps a product that should be whole, such as 6 ×
    // 7/6 at default 20 and font 17, from rounding up to 8 when floating error leaves it just
    // above 7.
    return int(std::ceil(text.size() * perChar - 1e-9));
}

}  // namespace textprinter
