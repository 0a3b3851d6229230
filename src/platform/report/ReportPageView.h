#pragma once

#include "platform/report/RenderedReport.h"

#include <QWidget>

namespace report {

// Shows one page of a prepared report at a zoom factor (1.0 = real size at
// 96 dpi) and reports double clicks with the object under the pointer.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);

    void setReport(const RenderedReport* report);
    void setPage(int index);
    int page() const { return page_; }
    void setZoom(double factor);
    double zoom() const { return zoom_; }
    // Point of the page (mm) under a widget position.
    QPointF toPage(const QPoint& position) const;
    // A box of the page (mm) marked as found; empty: none.
    void setHighlight(const QRectF& mm);
    QRectF highlight() const { return highlight_; }

signals:
    void objectDoubleClicked(const QString& objectName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateSize();
    const RenderedReport* report_ = nullptr;
    int page_ = 0;
    double zoom_ = 1.0;
    QRectF highlight_;
};

}  // namespace report
