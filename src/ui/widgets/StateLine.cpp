/*
 * Paints a row of evenly spaced dots, the coloured segments between them and a text under each
 * dot. SetPoints stores the points, which both the size hints and paintEvent read. Painting goes
 * in layers: background, segments, dots, then texts, all placed from the same left margin, radius
 * and step. For right-to-left layouts the positions are worked out as usual and mirrored at the
 * end.
 */
#include "ui/widgets/StateLine.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace velkor::widgets {

namespace {

constexpr int kRadius = 5;

}  // namespace

StateLine::StateLine(QWidget* parent)
    : QWidget(parent), textFont_(QStringLiteral("Roboto Mono"), 10, QFont::Normal, false),
      background_(QColor(0, 0, 0, 0), Qt::SolidPattern) {
    // Goes with the default background brush, which has zero alpha: what lies behind the widget
    // shows through until an opaque brush is set.
    setAttribute(Qt::WA_TranslucentBackground);
}

StateLine::~StateLine() = default;

void StateLine::SetPoints(const QList<Point>& points) {
    points_ = points;
    repaint();
}

void StateLine::SetBackgroundBrush(const QBrush& brush) {
    background_ = brush;
}

void StateLine::SetTextFont(const QFont& font) {
    textFont_ = font;
}

void StateLine::SetMargins(const QMargins& margins) {
    margins_ = margins;
}

QSize StateLine::sizeHint() const {
    return {QWIDGETSIZE_MAX, minimumSizeHint().height()};
}

QSize StateLine::minimumSizeHint() const {
    const QFontMetrics metrics(textFont_);
    int labels = margins_.left() + margins_.right();
    for (const Point& point : points_) {
        labels += metrics.horizontalAdvance(point.text) + kRadius;
    }
    // With three labels of 40 pixels and no margins the width is max(30, 3 * 45) = 135. The 19
    // pixels added to the height are the 15 between top and text line in paintEvent plus 4 below
    // the baseline, counted without a top margin.
    return {std::max(10 * static_cast<int>(points_.size()), labels), metrics.height() + 19};
}

void StateLine::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    const int n = static_cast<int>(points_.size());
    const int left = margins_.left();
    const int top = margins_.top();
    const int available = std::max(width() - left - margins_.right(), 0);
    // The gap between dot centres; the max keeps the divisor at 1 for zero or one point. Without
    // margins, a width of 214 and three points give (214 - 10 - 4) / 2 = 100, so the centres are
    // at 5, 105 and 205. Integer division leaves any remainder unused at the end of the row.
    const int step = (available - 2 * kRadius - 4) / std::max(n - 1, 1);
    const int y = top + kRadius;
    // Right to left, the line runs from the right edge: every position is mirrored.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const auto x = [&](int i) {
        const int position = left + kRadius + i * step;
        return mirrored ? width() - 1 - position : position;
    };

    // Starts at 1 because each segment belongs to the point it leads into. Segments come before
    // the dots so that the dots cover their ends.
    for (int i = 1; i < n; ++i) {
        painter.setPen(QPen(QBrush(points_[i].lineColor, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap,
                            Qt::BevelJoin));
        painter.drawLine(x(i - 1), y, x(i), y);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < n; ++i) {
        painter.setBrush(points_[i].pointColor);
        painter.drawEllipse(QPoint(x(i), y), kRadius, kRadius);
    }
    painter.restore();

    painter.setFont(textFont_);
    const QFontMetrics metrics = painter.fontMetrics();
    const int baseline = top + 15 + metrics.height();
    for (int i = 0; i < n; ++i) {
        painter.setPen(points_[i].textColor);
        const int w = metrics.horizontalAdvance(points_[i].text);
        // The first label starts at the margin, middle ones are centred under their dot. In the
        // example above, a last label 40 wide shifts by max(20, 35) = 35 and starts at 170, so it
        // ends at 210, the right edge of the dot at 205.
        int start = left;
        if (i > 0) {
            int shift = w / 2;
            if (i == n - 1) {
                // The last label ends at its dot's right edge instead of running off the widget.
                shift = std::max(w / 2, w - kRadius);
            }
            start = left + kRadius + i * step - shift;
        }
        if (mirrored) {
            // Text is drawn from its left edge, so the mirrored start must also subtract the
            // label's width: 214 - 170 - 40 = 4.
            start = width() - start - w;
        }
        painter.drawText(start, baseline, points_[i].text);
    }
    event->accept();
}

}  // namespace velkor::widgets
