/*
 * Turns one page of a TextDocument into drawing. pageSizeInches derives the sheet size from the
 * format's columns, the page's line count and fixed margins. paint scales that size into a target
 * rectangle and draws each run character by character on a grid of lines and columns. paint takes
 * its scale from pageSizeInches, so both must agree on margins and pitch.
 */
#include "platform/textprinter/TextPagePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace textprinter {

QSizeF TextPagePainter::pageSizeInches(const TextDocument& document, int pageIndex)
{
    const PageFormat& f = document.format;
    // With 80 columns and realCpi giving 10, the width is 8 + 2 × 0.25 = 8.5 inches; with 66 lines
    // at 6 per inch, the height is 11 + 0.5 = 11.5.
    const double width = double(f.columns) / realCpi(f.defaultPitch) + 2 * kMarginInches;
    const double height = double(document.linesOf(pageIndex)) / f.linesPerInch + 2 * kMarginInches;
    return {width, height};
}

void TextPagePainter::paint(const TextDocument& document, int pageIndex, QPainter& painter, const QRectF& target)
{
    if (pageIndex < 0 || pageIndex >= document.pages.size())
        return;
    const PageFormat& f = document.format;
    const QSizeF inches = pageSizeInches(document, pageIndex);
    // The smaller of the two ratios makes the whole page fit with its proportions kept; the page
    // is anchored at the target's top-left, so any spare room is left at the right or bottom.
    const double scale = std::min(target.width() / inches.width(), target.height() / inches.height());  // units per inch
    const QRectF page(target.topLeft(), QSizeF(inches.width() * scale, inches.height() * scale));

    painter.save();
    painter.fillRect(page, Qt::white);
    painter.setPen(Qt::black);
    const double left = page.left() + kMarginInches * scale;
    const double top = page.top() + kMarginInches * scale;
    const double lineHeight = scale / f.linesPerInch;
    const double columnWidth = scale / realCpi(f.defaultPitch);

    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    // The glyph gets 80% of the line height and at least 1 pixel, so even a tiny target yields a
    // valid font.
    font.setPixelSize(std::max(1, int(lineHeight * 0.8)));
    for (const TextRun& run : document.pages[pageIndex].runs) {
        QFont runFont = font;
        runFont.setBold(run.font.bold);
        painter.setFont(runFont);
        const QFontMetricsF metrics(runFont, painter.device());
        // A run starts on the default-pitch column grid but advances at its own pitch, doubled
        // when expanded.
        const double charWidth = scale / realCpi(run.font.pitch) * (run.font.expanded ? 2.0 : 1.0);
        const double natural = std::max(1.0, metrics.horizontalAdvance(QLatin1Char('M')));
        const double baseline = top + (run.line - 1) * lineHeight + lineHeight * 0.8;
        double x = left + (run.column - 1) * columnWidth;
        for (const QChar c : run.text) {
            if (c != u' ') {
                painter.save();
                painter.translate(x, baseline);
                // Each glyph is stretched horizontally by the ratio of its cell to the font's
                // width of 'M', so it fills exactly one cell whatever the font's own advance;
                // spaces are not drawn but still move x.
                painter.scale(charWidth / natural, 1.0);
                painter.drawText(QPointF(0, 0), QString(c));
                painter.restore();
            }
            x += charWidth;
        }
    }
    painter.restore();
}

}  // namespace textprinter
