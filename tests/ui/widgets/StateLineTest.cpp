// The painted road line: where its dots, segments and labels land, read back from its pixels.

#include "ui/widgets/StateLine.h"

#include <QFontMetrics>
#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace velkor::test::state_line_test {

using velkor::widgets::StateLine;

namespace {

const QColor kGreen(93, 214, 0);
const QColor kAmber(237, 177, 0);
const QColor kGrey(121, 124, 127);
const QColor kBlue(20, 40, 250);
const QColor kBackground(46, 49, 54);

StateLine::Point Dot(const QString& text, const QColor& color, const QColor& line) {
    return {text, color, color, line};
}

QImage Paint(StateLine& line, int width, int height) {
    line.resize(width, height);
    return line.grab().toImage();
}

}  // namespace

TEST(StateLine, SizesFollowThePointsTheirLabelsAndTheMargins) {
    StateLine line;
    line.SetMargins(QMargins(5, 20, 7, 20));
    const QFontMetrics metrics(QFont("Roboto Mono", 10, 400, false));
    EXPECT_EQ(line.minimumSizeHint(), QSize(12, metrics.height() + 19)) << "no points: the margins alone";
    line.SetPoints({Dot("Start", kGreen, kGreen), Dot("Funding", kAmber, kAmber)});
    const int labels = 12 + metrics.horizontalAdvance("Start") + 5 + metrics.horizontalAdvance("Funding") + 5;
    EXPECT_EQ(line.minimumSizeHint(), QSize(labels, metrics.height() + 19));
    EXPECT_EQ(line.sizeHint(), QSize(QWIDGETSIZE_MAX, metrics.height() + 19));
    // Points with empty labels still need room for their dots.
    line.SetMargins(QMargins());
    line.SetPoints(QList<StateLine::Point>(4, Dot("", kGrey, kGrey)));
    EXPECT_EQ(line.minimumSizeHint().width(), 40);
}

TEST(StateLine, PaintsDotsInTheirColoursAndEachSegmentInTheColourOfThePointItLeadsTo) {
    StateLine line;
    line.SetBackgroundBrush(QBrush(kBackground));
    line.SetMargins(QMargins(5, 20, 5, 20));
    line.SetPoints({Dot("Start", kGreen, kBlue), Dot("Funding", kAmber, kAmber), Dot("Finished", kGrey, kGrey)});
    const QImage image = Paint(line, 414, 60);
    // Dots at x = 5 + 5 + i * step on y = 20 + 5.
    const int step = (414 - 10 - 14) / 2;
    const int y = 25;
    EXPECT_EQ(image.pixelColor(10, y), kGreen);
    EXPECT_EQ(image.pixelColor(10 + step, y), kAmber);
    EXPECT_EQ(image.pixelColor(10 + 2 * step, y), kGrey);
    // The segment into the second point is amber, into the third grey; the first point's own line
    // colour (blue) is drawn nowhere.
    EXPECT_EQ(image.pixelColor(10 + step / 2, y), kAmber);
    EXPECT_EQ(image.pixelColor(10 + step + step / 2, y), kGrey);
    for (int x = 0; x < image.width(); ++x) {
        for (int row = 0; row < image.height(); ++row) {
            ASSERT_NE(image.pixelColor(x, row), kBlue) << x << "," << row;
        }
    }
    // Outside the dots and segments the background shows.
    EXPECT_EQ(image.pixelColor(200, 5), kBackground);

    // Labels: the first starts at the left margin, the last ends at its dot's right edge.
    const QFontMetrics metrics(QFont("Roboto Mono", 10, 400, false));
    const int textTop = 20 + 15;
    const int textBottom = textTop + metrics.height();
    int firstInk = image.width();
    int lastInk = -1;
    for (int row = textTop; row < textBottom && row < image.height(); ++row) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, row) == kBackground) {
                continue;
            }
            if (x < 10 + step / 2) {
                firstInk = std::min(firstInk, x);
            } else if (x > 10 + step + step / 2) {
                lastInk = std::max(lastInk, x);
            }
        }
    }
    EXPECT_GE(firstInk, 5);
    EXPECT_LE(firstInk, 8) << "the first label starts at the left margin";
    EXPECT_LE(lastInk, 10 + 2 * step + 5);
    EXPECT_GE(lastInk, 10 + 2 * step) << "the last label ends at its dot's right edge";
}

TEST(StateLine, ANarrowLineStacksItsDotsAndStoredSettingsWaitForTheNextPaint) {
    StateLine line;
    line.SetPoints({Dot("a", kGreen, kGreen), Dot("b", kAmber, kAmber), Dot("c", kGrey, kGrey)});
    // Narrower than two dots: the step is negative and painting still works.
    const QImage narrow = Paint(line, 8, 40);
    EXPECT_EQ(narrow.size(), QSize(8, 40));

    line.resize(200, 40);
    line.SetBackgroundBrush(QBrush(kBackground));
    line.SetMargins(QMargins(30, 0, 0, 0));
    // The stored settings show at the next paint: the first dot moves right by the margin.
    const QImage image = line.grab().toImage();
    EXPECT_EQ(image.pixelColor(35, 5), kGreen);
    EXPECT_EQ(image.pixelColor(5, 5), kBackground);
}

TEST(StateLine, RunsFromTheRightInARightToLeftLayout) {
    StateLine line;
    line.setLayoutDirection(Qt::RightToLeft);
    line.SetBackgroundBrush(QBrush(kBackground));
    line.SetPoints({Dot("Start", kGreen, kGreen), Dot("End", kGrey, kAmber)});
    const QImage image = Paint(line, 200, 40);
    // Mirrored: the first dot's centre at 200 - 1 - 5, the second at 200 - 1 - (5 + 186).
    EXPECT_EQ(image.pixelColor(194, 5), kGreen);
    EXPECT_EQ(image.pixelColor(8, 5), kGrey);
    EXPECT_EQ(image.pixelColor(100, 5), kAmber);
    // The first label ends at the right edge, where its dot is.
    int firstInk = -1;
    for (int row = 15; row < image.height(); ++row) {
        for (int x = 100; x < image.width(); ++x) {
            if (image.pixelColor(x, row) != kBackground) {
                firstInk = std::max(firstInk, x);
            }
        }
    }
    EXPECT_GE(firstInk, 188);
}
}  // namespace velkor::test::state_line_test
