/*
 * Covers independent helpers and widgets that shorten text, plot a series, size a table, wrap an
 * address, report cell clicks or show a selectable item. Every test builds its own objects, so
 * their order does not matter. Expected sizes are derived from font metrics or header heights
 * where the platform decides them, and the grabs force a paint without comparing the picture.
 */
#include "ui/widgets/AccountAddressLabel.h"
#include "ui/widgets/CustomLabel.h"
#include "ui/widgets/ElideMiddle.h"
#include "ui/widgets/FeeFactors.h"
#include "ui/widgets/FitTableViewHeight.h"
#include "ui/widgets/OrderOptimizationItem.h"
#include "ui/widgets/SimpleChartWidget.h"
#include "ui/widgets/TransactionsLogTableView.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <cmath>

using velkor::widgets::ElideMiddle;

namespace {

// In a fixed-width font the characters used here are equally wide, so a pixel width translates
// into a number of characters whatever font the system supplies.
QFont Mono() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

}  // namespace

TEST(ElideMiddle, CutsTheMiddleAndPutsTheSeparatorJustAfterIt) {
    const QFontMetrics metrics(Mono());
    // The separator takes its share of the width before any text does, so each row's width
    // includes it, plus one spare pixel.
    const int s = metrics.horizontalAdvance('|');
    // The room left for the text is just over the width of what must remain.
    auto room = [&](const QString& kept) { return s + metrics.horizontalAdvance(kept) + 1; };
    // With room for 18 of the 20 characters, '9' and 'A' go and the bar stands one character past
    // the cut, after 'B'. With room for 17, 'B' goes as well and the bar stands at the cut itself.
    const QString text = "0123456789ABCDEFGHIJ";
    const struct {
        int width;
        QString expected;
    } cases[] = {
        {room(text + "W"), text},                                 // fits
        {room("012345678BCDEFGHIJ"), "012345678B|CDEFGHIJ"},      // two characters must go
        {room("012345678CDEFGHIJ"), "012345678|CDEFGHIJ"},        // three
        {room("0"), "|0"},                                        // one left: the separator comes first
        {s, ""},                                                  // room for no character
    };
    for (const auto& row : cases) {
        EXPECT_EQ(ElideMiddle(text, "|", metrics, row.width), row.expected) << row.width;
    }
    // An empty text stays empty even at width 0, with no separator added.
    EXPECT_EQ(ElideMiddle("", "|", metrics, 0), "");
}

TEST(CustomLabel, ElidesFromTheFullTextAtEveryWidth) {
    const QString address = "tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx";
    velkor::widgets::CustomLabel label;
    label.setFont(Mono());
    label.setText(address);
    label.resize(120, 20);
    label.show();
    EXPECT_EQ(label.text(), address);
    label.SetElideEnabled(true);
    const QString narrow = label.text();
    EXPECT_TRUE(narrow.contains("...")) << narrow.toStdString();
    // The part before the dots must begin the address and the part after them must end it, so
    // characters are lost from the middle alone.
    EXPECT_TRUE(address.startsWith(narrow.section("...", 0, 0)));
    EXPECT_TRUE(address.endsWith(narrow.section("...", 1, 1)));
    label.resize(240, 20);
    // Growing again is possible only if the label elides from the stored full text; characters
    // already cut from the shown text could not come back.
    EXPECT_GT(label.text().size(), narrow.size());
    label.resize(1000, 20);
    EXPECT_EQ(label.text(), address);
    EXPECT_EQ(label.FullText(), address);
    label.resize(120, 20);
    // The label is still 120 wide here, so switching eliding off has to restore the full text
    // without waiting for a resize.
    label.SetElideEnabled(false);
    EXPECT_EQ(label.text(), address);
}

TEST(SimpleChartWidget, MapsTheSeriesIntoTheRectangleAlsoWhenItIsFlat) {
    velkor::widgets::SimpleChartWidget chart;
    chart.resize(200, 100);
    const QRect rect(0, 0, 200, 100);
    // No points, and below a single point, give an empty result: a line needs at least two.
    EXPECT_TRUE(chart.MapPoints(rect).isEmpty());
    chart.SetPoints({{0, 5}});
    EXPECT_TRUE(chart.MapPoints(rect).isEmpty());

    // Negative values check that scaling starts from the lowest value rather than from zero. The
    // span from -3 to -1 takes 96 pixels, from y = 97 up to y = 1, and x runs from 0 to 196 in a
    // width of 200. B is the rectangle's bottom(), which Qt defines as top + height - 1.
    chart.SetPoints({{0, -3}, {1, -1}, {2, -2}});
    QList<QPointF> mapped = chart.MapPoints(rect);
    ASSERT_EQ(mapped.size(), 3);
    EXPECT_DOUBLE_EQ(mapped[0].x(), 0);
    EXPECT_DOUBLE_EQ(mapped[2].x(), 196);
    EXPECT_DOUBLE_EQ(mapped[0].y(), 97);  // lowest value at the bottom: (B - 2) with B = 99
    EXPECT_DOUBLE_EQ(mapped[1].y(), 1);   // highest at the top: 97 - 96

    // A stablecoin's flat quote, and a series without extent in x: no division by zero.
    for (const QList<QPointF>& flat : {QList<QPointF>{{0, 1}, {1, 1}, {2, 1}}, QList<QPointF>{{4, 1}, {4, 2}}}) {
        chart.SetPoints(flat);
        mapped = chart.MapPoints(rect);
        ASSERT_EQ(mapped.size(), flat.size());
        for (const QPointF& p : mapped) {
            // Dividing by a zero range would show up here as NaN or infinity: the first series has
            // no extent in y, the second none in x.
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
            EXPECT_TRUE(rect.contains(p.toPoint())) << p.x() << "," << p.y();
        }
        EXPECT_FALSE(chart.grab().isNull());
    }
}

TEST(FitTableViewHeight, CountsVisibleRowsOnly) {
    QStandardItemModel model(5, 2);
    QTableView view;
    view.setModel(&model);
    for (int i = 0; i < 5; ++i) {
        // Row heights are fixed at 20 because the default depends on style and font.
        view.verticalHeader()->resizeSection(i, 20);
    }
    view.setRowHidden(1, true);
    view.setRowHidden(3, true);
    velkor::widgets::FitTableViewHeight(&view);
    // Rows 1 and 3 are hidden, so three of the five count: 60 pixels plus the header.
    EXPECT_EQ(view.minimumHeight(), 3 * 20 + view.horizontalHeader()->height());
}

TEST(AccountAddressLabel, GrowsToTheHeightOfTheWrappedAddress) {
    velkor::widgets::AccountAddressLabel label;
    // The width comes first, since it decides how many lines the address wraps into. The address
    // has no spaces, so it must break inside the word.
    label.resize(80, 10);
    label.SetText("tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsxtb1qw508d6qejxtdg4y5r3");
    const int lineHeight = QFontMetrics(label.font()).height();
    // Three lines are a lower bound; the exact number depends on the font.
    EXPECT_GE(label.minimumHeight(), 3 * lineHeight);
    EXPECT_TRUE(label.text().isEmpty());  // the label's own text stays empty; it paints its own
    EXPECT_FALSE(label.grab().isNull());
}

TEST(TransactionsLogTableView, ReportsAClickOnlyWhenPressAndReleaseHitOneCell) {
    QStandardItemModel model(3, 4);
    velkor::widgets::TransactionsLogTableView view;
    view.setModel(&model);
    view.resize(500, 200);
    view.show();
    QSignalSpy clicks(&view, &velkor::widgets::TransactionsLogTableView::CellClicked);
    // visualRect gives viewport coordinates, which is why the mouse events go to the viewport and
    // not to the view.
    auto centre = [&](int row, int column) { return view.visualRect(model.index(row, column)).center(); };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre(1, 2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(clicks.at(0).at(1).value<QModelIndex>(), model.index(1, 2));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, centre(0, 0));
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    // Pressed on one cell, released on another: no click.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centre(0, 1));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centre(2, 3));
    EXPECT_EQ(clicks.count(), 2);
    // The link columns show a pointing hand, the others an arrow.
    QTest::mouseMove(view.viewport(), centre(1, 3));
    // The cursor is read from the viewport, the widget the mouse is actually over.
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(view.viewport(), centre(1, 0));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(OrderOptimizationItem, StartsUnselectedWithItsTextsAndReportsSelection) {
    velkor::widgets::OrderOptimizationItem item("BTC", "BTC-asset", "0.015", "lot", "2/3", "0.0001 BTC");
    EXPECT_FALSE(item.IsSelected());
    // The label joins the amount with the first constructor argument, not with the second.
    EXPECT_EQ(item.findChild<QLabel*>("amount_label")->text(), "0.015 BTC");
    EXPECT_EQ(item.findChild<QLabel*>("fills_label")->text(), "2/3");
    EXPECT_EQ(item.findChild<QLabel*>("fee_label")->text(), "0.0001 BTC");
    EXPECT_TRUE(item.findChild<QWidget*>("info_widget")->isHidden());
    // The fee text given to the constructor is for display only; the numeric fee stays unset until
    // SetFee.
    EXPECT_FALSE(item.GetFee().has_value());
    QSignalSpy selection(&item, &velkor::widgets::OrderOptimizationItem::SelectionChanged);
    item.SetSelected(true);
    ASSERT_EQ(selection.count(), 1);
    EXPECT_TRUE(selection.at(0).at(0).toBool());
    // The limit works out at 0.015 x 0.1 = 0.0015, so a fee of 0.0001 lies below it.
    item.SetFee(velkor::utils::ParseFloat100("0.0001"));
    // The fee limit: 10 % of the amount.
    EXPECT_TRUE(*item.GetFee() < velkor::utils::ParseFloat100("0.015") * velkor::widgets::OnchainFeeLimitRatio);
    EXPECT_EQ(velkor::utils::ToString(velkor::widgets::SwapFeeMarginFactor), "1.2");
}
