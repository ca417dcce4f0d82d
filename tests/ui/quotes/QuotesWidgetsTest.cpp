/*
 * Feeds hand-made quote documents to the quote card and reads back what its labels, styles and
 * chart show. Quote builds such a document and Card wraps the widget with lookups by object name.
 * The tests cover the formatting of figures, which updates are ignored or only partly applied, and
 * when the card asks the shared QuotesManager for a new quote. The last test covers the click
 * signals of the card and of the control bar.
 */
#include "core/coins/Coin.h"
#include "core/quotes/MarketInfo.h"
#include "core/quotes/QuotesManager.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/quotes/QuotesControlWidget.h"
#include "ui/quotes/QuotesViewWidget.h"
#include "ui/widgets/SimpleChartWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using velkor::core::quotes::MarketInfo;
using velkor::core::quotes::QuotesManager;

namespace {

// Only the code is set; the card derives both its "[XMR]" caption and the "XMR/USD" symbol it
// listens for from it.
std::shared_ptr<velkor::core::coins::Coin> CoinWithCode(const std::string& code) {
    auto coin = std::make_shared<velkor::core::coins::Coin>();
    coin->code = code;
    return coin;
}

// A quote as the quotes manager merges it; members left empty are absent from the document.
MarketInfo Quote(const std::string& symbol, std::optional<double> cap, std::optional<double> volume,
                 std::optional<std::string> change, std::optional<std::vector<double>> chart) {
    nlohmann::json data = {{"market_data", nlohmann::json::object()}};
    if (cap) {
        data["market_data"]["marketCap"] = {{"raw", *cap}};
    }
    if (volume) {
        data["market_data"]["volume24Hr"] = {{"raw", *volume}};
    }
    if (change) {
        data["market_data"]["regularMarketChangePercent"] = {{"fmt", *change}};
    }
    if (chart) {
        // The innermost extra braces make "quote" an array of one object, so the series sits at
        // indicators.quote[0].close. An empty vector still writes the member with an empty series,
        // while nullopt leaves out market_chart altogether.
        data["market_chart"] = {{"indicators", {{"quote", {{{"close", *chart}}}}}}};
    }
    return MarketInfo(symbol, data);
}

// Building a Card already makes the widget request its quote, so a spy on the manager has to exist
// before it. The names passed to the lookups must belong to existing children, because the result
// is used unchecked.
struct Card {
    QuotesViewWidget widget{CoinWithCode("XMR")};

    QString Text(const char* name) const { return widget.findChild<QLabel*>(name)->text(); }
    QString Style(const char* name) const { return widget.findChild<QWidget*>(name)->styleSheet(); }
    // Counts the points the chart maps into an arbitrary 100 by 100 area: three for a series of
    // three values, none before the first series.
    int ChartPoints() const {
        return widget.findChild<velkor::widgets::SimpleChartWidget*>("simple_chart_widget")
            ->MapPoints(QRect(0, 0, 100, 100))
            .size();
    }
};

}  // namespace

TEST(QuotesViewWidget, ShowsDollarFiguresAndTheChangeInItsColour) {
    Card card;
    EXPECT_EQ(card.Text("labelCurCode"), "[XMR]");
    EXPECT_EQ(card.Text("market_cap_label"), "-");
    EXPECT_EQ(card.Text("market_cap_change_24h_label"), "-");
    // No change known yet: missing, neither red nor green, and no triangle.
    EXPECT_EQ(card.Text("labelPercent"), "-");
    EXPECT_FALSE(card.Style("labelPercent").contains("#e83232"));
    EXPECT_FALSE(card.Style("labelPercent").contains("#7ed321"));
    EXPECT_FALSE(card.Style("widgetTriangle").contains("image"));
    EXPECT_EQ(card.Text("label_2"), "Market cap:");
    EXPECT_EQ(card.Text("label_3"), "24h vol:");

    // Figures are rounded to whole dollars: 3102345678.49 goes down to 3,102,345,678 and 45678.5
    // up to 45,679. The change loses its plus sign and gets two decimals, so "-0.5%" reads
    // "-0.50%". A volume of 0 shows as "$ 0", while a missing one shows as "-", and a change of
    // zero counts as green.
    const struct {
        std::optional<double> cap;
        std::optional<double> volume;
        std::string change;
        const char* capText;
        const char* volumeText;
        const char* percentText;
        bool red;
    } cases[] = {
        {3102345678.49, 45678.5, "+2.35%", "$ 3,102,345,678", "$ 45,679", "2.35%", false},
        {-1234.0, std::nullopt, "-0.5%", "$ 1,234", "-", "-0.50%", true},
        {std::nullopt, 0.0, "0.00%", "-", "$ 0", "0.00%", false},
    };
    for (const auto& c : cases) {
        // One card goes through all the cases, so each also proves that the previous values are
        // replaced. The series is needed because the percentage is only taken over together with a
        // chart.
        card.widget.OnQuotesUpdated(Quote("XMR/USD", c.cap, c.volume, c.change, std::vector<double>{1, 2, 3}));
        // Minus signs are dropped on both sides, so this compares digits only, and the "-" of a
        // missing figure becomes empty. The sign itself is checked after the loop.
        EXPECT_EQ(card.Text("market_cap_label").remove('-').trimmed(), QString(c.capText).remove('-').trimmed())
            << c.change;
        EXPECT_FALSE(card.Text("market_cap_label").contains('(')) << c.change;
        EXPECT_EQ(card.Text("market_cap_change_24h_label"), c.volumeText) << c.change;
        EXPECT_EQ(card.Text("labelPercent"), c.percentText);
        EXPECT_EQ(card.Style("widgetTriangle").contains("red"), c.red) << c.change;
        EXPECT_EQ(card.Style("labelPercent").contains(c.red ? "#e83232" : "#7ed321"), true) << c.change;
    }
    // A negative figure keeps its sign and never shows the locale's parentheses.
    card.widget.OnQuotesUpdated(Quote("XMR/USD", -1234.0, std::nullopt, std::nullopt, std::nullopt));
    // One minus in a text that ends in "$ 1,234" can only stand before the dollar sign.
    EXPECT_EQ(card.Text("market_cap_label").count('-'), 1) << card.Text("market_cap_label").toStdString();
    EXPECT_TRUE(card.Text("market_cap_label").endsWith("$ 1,234")) << card.Text("market_cap_label").toStdString();
}

TEST(QuotesViewWidget, IgnoresOtherSymbolsAndKeepsTheChartWithoutASeries) {
    Card card;
    card.widget.OnQuotesUpdated(Quote("BTC/USD", 5.0, 6.0, "+1%", std::vector<double>{1, 2}));
    // The symbol matches here, but the document is an array instead of an object, so the card
    // stays untouched.
    card.widget.OnQuotesUpdated(MarketInfo("XMR/USD", nlohmann::json::array()));
    EXPECT_EQ(card.Text("market_cap_label"), "-");
    EXPECT_EQ(card.Text("labelPercent"), "-");
    EXPECT_EQ(card.ChartPoints(), 0);
    EXPECT_FALSE(card.widget.IsUpdateTimerStarted());

    // Without a series only the two figures change; the refresh waits for a first chart.
    card.widget.OnQuotesUpdated(Quote("XMR/USD", 7.0, 8.0, "+4%", std::vector<double>{}));
    EXPECT_EQ(card.Text("market_cap_label"), "$ 7");
    // The +4% that came with the empty series is not shown.
    EXPECT_EQ(card.Text("labelPercent"), "-");
    EXPECT_FALSE(card.widget.IsUpdateTimerStarted());

    card.widget.OnQuotesUpdated(Quote("XMR/USD", 7.0, 8.0, "-4%", std::vector<double>{3, 1, 2}));
    EXPECT_EQ(card.ChartPoints(), 3);
    EXPECT_EQ(card.Text("labelPercent"), "-4.00%");
    EXPECT_TRUE(card.widget.IsUpdateTimerStarted());
    // With no series at all the +1% is dropped too: percentage and chart stay as the last full
    // quote left them, so they keep describing the same data.
    card.widget.OnQuotesUpdated(Quote("XMR/USD", 7.0, 8.0, "+1%", std::nullopt));
    EXPECT_EQ(card.Text("labelPercent"), "-4.00%");
    EXPECT_EQ(card.ChartPoints(), 3);
}

TEST(QuotesViewWidget, AsksForItsSymbolWhenBuiltOnReconnectionAndOnItsTimer) {
    QuotesManager* quotes = QuotesManager::Instance();
    // The spy comes before the card because the first request is sent from the card's constructor.
    // The manager is shared, so a second live card would add requests of its own to these counts.
    QSignalSpy asked(quotes, &QuotesManager::Update);
    Card card;
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).value<std::string>(), "XMR/USD");
    Q_EMIT quotes->Connected();
    // The connection is queued: the card asks once the event loop runs.
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(velkor::test::WaitUntil([&] { return asked.count() == 2; }, 5000));
    // Called directly instead of waiting for the timer. The request goes out at once, making
    // three: construction, reconnection and this one.
    card.widget.OnUpdateTime();
    EXPECT_EQ(asked.count(), 3);
    EXPECT_EQ(asked.at(2).at(0).value<std::string>(), "XMR/USD");
}

TEST(QuotesWidgets, TheirButtonsReportClicks) {
    QuotesControlWidget bar;
    Card card;
    QSignalSpy barClicks(&bar, &QuotesControlWidget::Clicked);
    QSignalSpy cardClicks(&card.widget, &QuotesViewWidget::Clicked);
    bar.show();
    card.widget.show();
    // Both widgets name their child "button", so each is looked up under its own parent; a count
    // of one also shows that a click is not reported twice.
    QTest::mouseClick(bar.findChild<QPushButton*>("button"), Qt::LeftButton);
    QTest::mouseClick(card.widget.findChild<QPushButton*>("button"), Qt::LeftButton);
    EXPECT_EQ(barClicks.count(), 1);
    EXPECT_EQ(cardClicks.count(), 1);
    EXPECT_EQ(bar.findChild<QPushButton*>("button")->text(), "...");
}
