#pragma once

#include "platform/textprinter/TextDocument.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace textprinter {

// Draws a page of a job the way the printer would: a monospaced font, each
// character at its column of the default pitch, narrower for compressed
// pitches, twice as wide when expanded, bold when asked.
class TextPagePainter {
public:
    // Size of a page in inches: the width of the columns at the default
    // pitch plus margins, the height of the used lines at the line spacing.
    static QSizeF pageSizeInches(const TextDocument& document, int pageIndex);
    static constexpr double kMarginInches = 0.25;

    // Paints page `pageIndex` into `target` (device units), keeping the
    // page's proportions; white background included.
    static void paint(const TextDocument& document, int pageIndex, QPainter& painter, const QRectF& target);
};

}  // namespace textprinter
