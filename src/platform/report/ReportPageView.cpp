/*
 * Draws one page of a prepared report in a widget sized to that page at 96 dpi times the zoom, and
 * turns mouse positions back into millimetres so a double click can name the object under it.
 * Setting the report, the page or the zoom resizes the widget and repaints it. The highlight box
 * is drawn over the page and is dropped when another page is shown.
 */
#include "platform/report/ReportPageView.h"

#include <QMouseEvent>
#include <QPainter>

namespace report {

namespace {
// About 3.78 pixels per millimetre, so an A4 width of 210 mm is 793 pixels at zoom 1.0 and 1587 at
// zoom 2.0.
constexpr double kPixelsPerMm = 96.0 / 25.4;
}

ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("ReportPageView")); }

void ReportPageView::setReport(const RenderedReport* report)
{
    report_ = report;
    page_ = 0;
    updateSize();
}

void ReportPageView::setPage(int index)
{
    // Setting the same page again keeps the highlight; only moving to another page clears it.
    if (index != page_)
        highlight_ = QRectF();
    page_ = index;
    updateSize();
}

void ReportPageView::setZoom(double factor)
{
    // Out-of-range factors are pinned, so 10 becomes 8.0 and 0.05 becomes 0.1.
    zoom_ = std::clamp(factor, 0.1, 8.0);
    updateSize();
}

void ReportPageView::updateSize()
{
    // With no report, or a page index out of range, the widget keeps an A4 size so it still shows
    // a blank page.
    QSizeF mm(210, 297);
    if (report_ && page_ >= 0 && page_ < report_->pageCount())
        mm = report_->pages[page_].size;
    setFixedSize(int(mm.width() * kPixelsPerMm * zoom_), int(mm.height() * kPixelsPerMm * zoom_));
    update();
}

QPointF ReportPageView::toPage(const QPoint& position) const
{
    return QPointF(position) / (kPixelsPerMm * zoom_);
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (report_)
        report_->paintPage(page_, painter, QRectF(rect()));
    if (!highlight_.isEmpty()) {
        const double scale = kPixelsPerMm * zoom_;
        const QRectF box(highlight_.x() * scale, highlight_.y() * scale, highlight_.width() * scale,
                         highlight_.height() * scale);
        painter.fillRect(box, QColor(255, 210, 0, 90));
        painter.setPen(QPen(QColor(220, 120, 0), 2));
        painter.drawRect(box);
    }
}

void ReportPageView::setHighlight(const QRectF& mm)
{
    highlight_ = mm;
    update();
}

void ReportPageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (report_)
        emit objectDoubleClicked(report_->objectAt(page_, toPage(event->position().toPoint())));
}

}  // namespace report
