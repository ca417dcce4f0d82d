#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

namespace velkor::widgets {

// A row of labelled dots joined by line segments: a step or road indicator. The owner hands it
// the points with their own texts and colours; the widget only paints them.
class StateLine : public QWidget {
public:
    struct Point {
        QString text;
        QColor textColor;
        QColor pointColor;
        // The segment that leads into this point from the previous one; unused on the first.
        QColor lineColor;
    };

    explicit StateLine(QWidget* parent = nullptr);
    ~StateLine() override;

    // Replaces the points and repaints at once.
    void SetPoints(const QList<Point>& points);
    // The next three only store their value; the next paint uses it.
    void SetBackgroundBrush(const QBrush& brush);
    void SetTextFont(const QFont& font);
    // The bottom margin has no effect.
    void SetMargins(const QMargins& margins);

    const QList<Point>& GetPoints() const { return points_; }

    // As wide as a layout allows, as high as the minimum.
    QSize sizeHint() const override;
    // Room for every label side by side (at least 10 pixels a point) and one line of text.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Point> points_;
    QFont textFont_;
    QBrush background_;
    QMargins margins_;
};

}  // namespace velkor::widgets
