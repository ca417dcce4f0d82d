/*
 * Draws a series of points as one thin polyline over a filled background. Every paint starts from
 * the stored points: paintEvent fills the area, has MapPoints scale the series to pixels and
 * strokes the result. No mapped points are kept between paints, so new values show from the next
 * paint on.
 */
#include "ui/widgets/SimpleChartWidget.h"

#include <QPainter>
#include <QPaintEvent>
#include <QPen>

#include <algorithm>

namespace velkor::widgets {

SimpleChartWidget::SimpleChartWidget(QWidget* parent) : QWidget(parent) {}

QList<QPointF> SimpleChartWidget::MapPoints(const QRect& rect) const {
    QList<QPointF> mapped;
    // Reading the first point below needs a non-empty list, and a single point gives no line to
    // draw.
    if (points_.size() < 2) {
        return mapped;
    }
    double minX = points_.front().x();
    double maxX = minX;
    double minY = points_.front().y();
    double maxY = minY;
    for (const QPointF& p : points_) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const double width = rect.width();
    const double height = rect.height();
    const double bottom = rect.top() + height - 1;
    mapped.reserve(points_.size());
    for (const QPointF& p : points_) {
        // Without extent the fraction would divide by zero: put the series in the middle.
        const double fx = maxX > minX ? (p.x() - minX) / (maxX - minX) : 0.5;
        const double fy = maxY > minY ? (p.y() - minY) / (maxY - minY) : 0.5;
        // Pixel y grows downwards, so the fraction is subtracted from the bottom to put larger
        // values higher. In a 200 by 100 rectangle with top 0, bottom is 99: the smallest y lands
        // on 97, the largest on 97 - 96 = 1, and x runs from 0 to 196.
        mapped.append(QPointF((width - 4) * fx, (bottom - 2) - (height - 4) * fy));
    }
    return mapped;
}

void SimpleChartWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), background_);
    const QList<QPointF> mapped = MapPoints(event->rect());
    if (mapped.isEmpty()) {
        return;
    }
    painter.setPen(QPen(QBrush(line_color_, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(mapped.constData(), static_cast<int>(mapped.size()));
}

}  // namespace velkor::widgets

#include "moc_SimpleChartWidget.cpp"
