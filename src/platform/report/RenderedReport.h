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
};

// The font the renderer and the painter use for an item, sized in units of
// 1/100 mm.
QFont renderFont(const QString& family, double pointSize, bool bold, bool italic, bool underline);
constexpr double kUnitsPerMm = 100.0;

}  // namespace report
