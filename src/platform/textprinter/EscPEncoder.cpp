/*
 * Builds the ESC/P byte stream for a text document. It starts with a printer reset, an optional
 * code page selection, and the line spacing and page length from the page format. Each page's runs
 * are then grouped by line, sorted by column, and placed with absolute horizontal moves, each run
 * preceded by its own font commands. Trailing empty lines of a page are dropped before its form
 * feed. The stream ends by restoring the default pitch with expanded and bold off.
 */
#include "platform/textprinter/EscPEncoder.h"

#include "platform/textprinter/Transliteration.h"

#include <algorithm>
#include <cmath>

namespace textprinter {

namespace {

constexpr char ESC = 0x1B;
constexpr char SI = 0x0F;   // condensed on
constexpr char DC2 = 0x12;  // condensed off

// ESC P or ESC M sets the 10 or 12 cpi base, and SI or DC2 turns condensed on or off: 17 cpi is
// condensed 10 and 20 cpi is condensed 12. Expanded and bold are sent every time, not only when
// they change.
QByteArray fontCommands(const TextFont& font)
{
    QByteArray out;
    switch (font.pitch) {
    case Pitch::Cpi10:
        out += QByteArray() + ESC + 'P' + DC2;
        break;
    case Pitch::Cpi12:
        out += QByteArray() + ESC + 'M' + DC2;
        break;
    case Pitch::Cpi17:
        out += QByteArray() + ESC + 'P' + SI;
        break;
    case Pitch::Cpi20:
        out += QByteArray() + ESC + 'M' + SI;
        break;
    }
    out += QByteArray() + ESC + 'W' + char(font.expanded ? 1 : 0);
    out += QByteArray() + ESC + (font.bold ? 'E' : 'F');
    return out;
}

}  // namespace

QByteArray EscPEncoder::encode(const TextDocument& document) const
{
    const PageFormat& f = document.format;
    QByteArray out;
    out += QByteArray() + ESC + '@';
    if (codePage850_) {
        // Assign code page 850 to character table 1, then select table 1.
        out += QByteArray() + ESC + '(' + 't' + char(3) + char(0) + char(1) + char(3) + char(0);
        out += QByteArray() + ESC + 't' + char(1);
    }
    // A value of 8 lines per inch sends ESC 0; any other value sends ESC 2 (1/6 inch).
    out += QByteArray() + ESC + (f.linesPerInch == 8 ? '0' : '2');
    // The page length in lines is sent as one byte, clamped to 1..127.
    out += QByteArray() + ESC + 'C' + char(std::clamp(f.pageLength, 1, 127));
    for (int p = 0; p < document.pages.size(); ++p) {
        const TextPage& page = document.pages[p];
        // The line table covers the form length or the last used line, whichever is larger; runs
        // outside 1..lines are dropped.
        const int lines = std::max(f.pageLength, page.lastUsedLine());
        QList<QList<TextRun>> byLine(lines);
        for (const TextRun& run : page.runs)
            if (run.line >= 1 && run.line <= lines)
                byLine[run.line - 1].append(run);
        int used = lines;
        while (used > 0 && byLine[used - 1].isEmpty())
            --used;
        // Lines end with CR LF, the page's last one with CR and the form
        // feed: a page never feeds more lines than the form is long.
        for (int l = 0; l < used; ++l) {
            QList<TextRun> runs = byLine[l];
            // A stable sort keeps the added order for runs at the same column.
            std::stable_sort(runs.begin(), runs.end(),
                             [](const TextRun& a, const TextRun& b) { return a.column < b.column; });
            for (const TextRun& run : runs) {
                // Absolute position in 1/60 inch from the left margin.
                const int dots = int(std::lround((run.column - 1) * 60.0 / realCpi(f.defaultPitch)));
                out += QByteArray() + ESC + '$' + char(dots & 0xFF) + char((dots >> 8) & 0xFF);
                out += fontCommands(run.font);
                // Without code page 850, the text is transliterated and then converted with
                // toLatin1.
                out += codePage850_ ? toCodePage850(run.text) : transliterate(run.text).toLatin1();
            }
            out += l + 1 < used ? "\r\n" : "\r";
        }
        // A page with no runs still gets its form feed.
        out += '\f';
    }
    out += fontCommands(TextFont{f.defaultPitch, false, false});
    return out;
}

}  // namespace textprinter
