/*
 * Turns prepared pages into output and answers questions about them. paintPage draws each page's
 * items in list order onto any QPainter, after scaling so that one painter unit is 1/100 mm.
 * objectAt, texts, clippedObjects and plainText read the same item lists without drawing.
 * renderFont and renderFamily are also used by whatever measures text, so measuring and painting
 * pick the same substituted family and the same pixel size. Each page query takes a 0-based index
 * and gives an empty result when the index is out of range.
 */
#include "platform/report/RenderedReport.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace report {

// An empty name falls back to the default family written below before the lookup. The table is
// keyed by trimmed lower-case names. The name as given is kept when it has no entry or when the
// font database already has that family. The table's family is used only for a listed family this
// machine lacks.
QString renderFamily(const QString& family)
{
    static const QHash<QString, QString> metricCompatible = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    const QString name = family.isEmpty() ? QStringLiteral("Arial") : family;
    const QString mapped = metricCompatible.value(name.trimmed().toLower());
    if (mapped.isEmpty() || QFontDatabase::hasFamily(name))
        return name;
    return mapped;
}

QFont renderFont(const QString& family, double pointSize, bool bold, bool italic, bool underline)
{
    // The family goes through renderFamily, and the pixel size then counts units of 1/100 mm. For
    // example, 10 pt gives 10 × 0.352778 × 100 ≈ 352.8, rounded to 353. Very small sizes are held
    // at 1 so the pixel size stays positive.
    QFont font(renderFamily(family));
    // 1 pt = 0.3528 mm; sizes are given in 1/100 mm.
    font.setPixelSize(std::max(1, int(std::lround(pointSize * 0.352778 * kUnitsPerMm))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // With hinting and kerning off, glyph advances follow the unit size alone rather than device
    // grid fitting, so widths scale evenly with the painter's transform.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

namespace {

// Converts a rectangle in millimetres to the 1/100 mm units the painter uses after paintPage's
// scaling.
QRectF units(const QRectF& mm)
{
    return QRectF(mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm);
}

// Draws the border sides named in item.frame with the item's colour and line width. Side names are
// matched as substrings, so "all" or any text containing "top", "left" and so on works. An empty
// frame draws nothing.
void drawFrame(QPainter& p, const RenderedItem& item)
{
    if (item.frame.isEmpty())
        return;
    const QRectF r = units(item.rect);
    QPen pen(item.color);
    pen.setWidthF(item.lineWidth * kUnitsPerMm);
    p.setPen(pen);
    const bool all = item.frame.contains(QLatin1String("all"));
    if (all || item.frame.contains(QLatin1String("top")))
        p.drawLine(r.topLeft(), r.topRight());
    if (all || item.frame.contains(QLatin1String("bottom")))
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (all || item.frame.contains(QLatin1String("left")))
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (all || item.frame.contains(QLatin1String("right")))
        p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

void RenderedReport::paintPage(int index, QPainter& painter, const QRectF& target) const
{
    if (index < 0 || index >= pages.size())
        return;
    const RenderedPage& page = pages[index];
    // The smaller of the two ratios (device units per mm) makes the whole page fit while keeping
    // its proportions. For example, a 210 × 297 mm page in an 800 × 1131 target gives min(3.810,
    // 3.808) = 3.808.
    const double scale = std::min(target.width() / page.size.width(), target.height() / page.size.height());
    // save/restore brackets the transform, render hints, pen and brush changes, so the caller's
    // painter comes back unchanged.
    painter.save();
    painter.translate(target.topLeft());
    // After this scale one painter unit is 1/100 mm, which is why every rectangle and width below
    // goes through kUnitsPerMm.
    painter.scale(scale / kUnitsPerMm, scale / kUnitsPerMm);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The page is filled white first. Items are then painted in list order, so later items cover
    // earlier ones.
    painter.fillRect(QRectF(0, 0, page.size.width() * kUnitsPerMm, page.size.height() * kUnitsPerMm), Qt::white);
    for (const RenderedItem& item : page.items) {
        const QRectF r = units(item.rect);
        switch (item.kind) {
        case RenderedItem::Kind::Line: {
            QPen pen(item.color);
            pen.setWidthF(item.lineWidth * kUnitsPerMm);
            painter.setPen(pen);
            // A line runs from its rectangle's top-left to its bottom-right, so the corner order
            // stored in rect sets the direction.
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case RenderedItem::Kind::Rect: {
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            QPen pen(item.color);
            pen.setWidthF(item.lineWidth * kUnitsPerMm);
            // A line width of zero or less draws no outline, leaving only the fill.
            painter.setPen(item.lineWidth > 0 ? pen : QPen(Qt::NoPen));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        }
        case RenderedItem::Kind::Image:
            if (!item.image.isNull())
                painter.drawImage(r, item.image);
            break;
        case RenderedItem::Kind::Text: {
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            painter.setFont(renderFont(item.fontFamily, item.fontSize, item.bold, item.italic, item.underline));
            painter.setPen(item.color);
            QTextOption option(Qt::Alignment(item.alignment));
            option.setWrapMode(item.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
            const QRectF inner = r.adjusted(50, 0, -50, 0);  // 0.5 mm padding
            painter.drawText(inner, item.text, option);
            // The frame is drawn after the text, so it covers any part of the text that reaches
            // the border.
            drawFrame(painter, item);
            break;
        }
        }
    }
    painter.restore();
}

QString RenderedReport::objectAt(int index, const QPointF& pointMm) const
{
    if (index < 0 || index >= pages.size())
        return QString();
    const auto& items = pages[index].items;
    // First pass, from the last-painted item back: a named text item whose rectangle holds the
    // point exactly wins, so text is chosen over shapes beneath it.
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if (it->kind == RenderedItem::Kind::Text && it->rect.contains(pointMm) && !it->objectName.isEmpty())
            return it->objectName;
    // Second pass, again from the top: any named item counts, with its rectangle normalized and
    // widened by 0.5 mm on every side. This lets zero-height lines and rectangles with inverted
    // corners still be hit.
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if (it->rect.normalized().adjusted(-0.5, -0.5, 0.5, 0.5).contains(pointMm) && !it->objectName.isEmpty())
            return it->objectName;
    return QString();
}

QStringList RenderedReport::texts(int index) const
{
    QStringList out;
    if (index < 0 || index >= pages.size())
        return out;
    QList<const RenderedItem*> items;
    for (const RenderedItem& item : pages[index].items)
        if (item.kind == RenderedItem::Kind::Text && !item.text.isEmpty())
            items.append(&item);
    // Items whose tops differ by at most 0.5 mm count as one line and are ordered left to right;
    // stable_sort keeps painting order for equal keys. For example, tops of 20.0 and 20.3 share a
    // line, while 20.0 and 20.6 do not.
    std::stable_sort(items.begin(), items.end(), [](const RenderedItem* a, const RenderedItem* b) {
        if (std::fabs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    for (const RenderedItem* item : items)
        out << item->text;
    return out;
}

QStringList RenderedReport::clippedObjects() const
{
    QStringList out;
    // Page numbers in the entries count from 1. Each entry names the object and quotes its text.
    for (int p = 0; p < pages.size(); ++p)
        for (const RenderedItem& item : pages[p].items)
            if (item.clipped)
                out << QStringLiteral("página %1: %2 (\"%3\")").arg(p + 1).arg(item.objectName, item.text);
    return out;
}

QString RenderedReport::plainText() const
{
    QStringList pagesText;
    for (int i = 0; i < pages.size(); ++i)
        pagesText << texts(i).join(u'\n');
    // Pages are separated by a newline followed by a form feed. A report with no pages gives an
    // empty string.
    return pagesText.join(QStringLiteral("\n\f"));
}

}  // namespace report
