#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QFont;
class QPainter;

namespace report {

// One drawn element of a prepared page; geometry in millimetres from the
// page's top-left corner.
struct RenderedItem {
    enum class Kind { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    QRectF rect;  // Line: from topLeft to bottomRight
    QString text;
    QString fontFamily;
    double fontSize = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int alignment = 0;  // Qt::Alignment flags
    bool wordWrap = false;
    QString frame;      // "all" or sides
    double lineWidth = 0.2;
    QColor color = Qt::black;
    QColor fill;
    QImage image;
    QString objectName;
    QString bandName;
    QString bandType;       // bandTypeName() of the band that drew it
    int bandInstance = -1;  // which printing of a band (counts through the report)
    // Text that does not fit its box, even after numbers and dates were
    // shrunk to fit: part of it is cut off on paper.
    bool clipped = false;
};

// An entry of the preview's outline: a group (or a band with an outline
// expression) and where it starts.
struct OutlineEntry {
    int level = 0;
    QString text;
    int page = 0;   // from 0
    double top = 0; // mm
};

struct RenderedPage {
    QSizeF size;  // mm
    QList<RenderedItem> items;
};

// A prepared report: its pages, ready to be painted on a screen, a printer
// or a PDF, or exported.
class RenderedReport {
public:
    QString title;
    QList<RenderedPage> pages;
    QList<OutlineEntry> outline;

    int pageCount() const { return int(pages.size()); }
    // Paints page `index` (from 0) into `target` (device units), keeping the
    // page's proportions.
    void paintPage(int index, QPainter& painter, const QRectF& target) const;
    // Name of the object under a point of a page (mm); empty when none.
    QString objectAt(int index, const QPointF& pointMm) const;
    // Texts of a page in reading order (top to bottom, left to right).
    QStringList texts(int index) const;
    // Every page's texts, one per line, pages separated by form feeds.
    QString plainText() const;
    // "page N: object" for every clipped text.
    QStringList clippedObjects() const;
};

// The font the renderer and the painter use for an item, sized in units of
// 1/100 mm.
// Template fonts this machine lacks are mapped to metric-compatible ones
// (Arial -> Liberation Sans, Times New Roman -> Liberation Serif, Courier
// New -> Liberation Mono) so that texts measure as designed.
QFont renderFont(const QString& family, double pointSize, bool bold, bool italic, bool underline);
// The family a template's font name is drawn with.
QString renderFamily(const QString& family);
constexpr double kUnitsPerMm = 100.0;

}  // namespace report
