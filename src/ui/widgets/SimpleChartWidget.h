#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QWidget>

namespace velkor::widgets {

// A line chart without axes: the points, in list order, stretched over the widget. Setting
// values does not repaint; the owner calls update().
class SimpleChartWidget : public QWidget {
    Q_OBJECT

public:
    explicit SimpleChartWidget(QWidget* parent = nullptr);

    void SetBackgroundBrush(const QBrush& brush) { background_ = brush; }
    void SetLineColor(const QColor& color) { line_color_ = color; }
    void SetPoints(const QList<QPointF>& points) { points_ = points; }

    // The points mapped into `rect` as the chart draws them; empty with fewer than two points.
    // A series without extent in x or y (one price all along, as a stablecoin's) lies in the
    // middle of that direction.
    QList<QPointF> MapPoints(const QRect& rect) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor line_color_;
    QBrush background_;
    QList<QPointF> points_;
};

}  // namespace velkor::widgets
