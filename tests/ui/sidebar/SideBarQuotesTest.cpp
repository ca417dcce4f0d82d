/*
 * Runs the side bar against a local HTTPS server that plays the quote services, once answering
 * with known prices and once refusing every request. A price travels from the server through the
 * shared QuotesManager into the labels of the entries, where the tests read it by object name.
 * Both tests use the same manager instance, so each sets the endpoints before handing over its own
 * network manager and takes that one away again at its end.
 */
#include "common/LocalHttpsServer.h"
#include "core/quotes/QuotesManager.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/sidebar/CurWalletWidget.h"
#include "ui/sidebar/SideBar.h"
#include "ui/widgets/SimpleChartWidget.h"

#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

using velkor::core::quotes::QuotesEndpoints;
using velkor::core::quotes::QuotesManager;
using velkor::test::LocalHttpsServer;
using velkor::test::TestCertificates;
using velkor::test::TestHttpReply;
using velkor::test::TestHttpRequest;
using velkor::test::TestWallet;
using velkor::test::WaitUntil;

namespace {

// Dollar prices the stand-in for the finance service quotes, by its symbol.
const std::map<QByteArray, double> kPrices = {
    {"btc-usd", 65432.1}, {"eth-usd", 3456.78}, {"usdt-usd", 0.9998}, {"xmr-usd", 168.42}};

// A day of five-minute closes drifting around `price`.
nlohmann::json Closes(double price) {
    nlohmann::json closes = nlohmann::json::array();
    // 24 hours of 12 steps each give 288 closes. The sine swings by 2 % and the drift adds up to
    // 2.87 % at i = 287, so the factor stays between 0.98 and 1.05.
    for (int i = 0; i < 288; ++i) {
        closes.push_back(price * (1 + 0.02 * std::sin(i / 20.0) + 0.0001 * i));
    }
    return closes;
}

// The finance service: session cookie, crumb, quote summary and chart of the symbols above.
TestHttpReply Finance(const TestHttpRequest& request) {
    if (request.path == "/") {
        // The session cookie travels on a 404 reply. This handler does not check that later
        // requests send it back.
        TestHttpReply reply = TestHttpReply::Of(404, "Not Found");
        reply.headers = {{"Set-Cookie", "A3=d=AQABBF; Max-Age=31557600; Path=/; Secure"}};
        return reply;
    }
    if (request.path == "/v1/test/getcrumb") {
        return TestHttpReply::Of(200, "crumb42");
    }
    for (const auto& [symbol, price] : kPrices) {
        // Path and query are compared as one string with the symbol in lower case, so another
        // order of parameters or a wrong crumb falls through to the 404 at the end.
        if (request.path == "/v10/finance/quoteSummary/" + symbol + "?modules=price&crumb=crumb42") {
            const nlohmann::json price_module = {{"regularMarketPrice", {{"raw", price}}},
                                                 {"regularMarketChangePercent", {{"raw", 0.0123}, {"fmt", "1.23%"}}},
                                                 {"symbol", symbol.toUpper().toStdString()}};
            // The extra pair of braces makes "result" an array holding one object; with one pair
            // fewer it would become the object itself.
            const nlohmann::json body = {
                {"quoteSummary", {{"result", {{{"price", price_module}}}}, {"error", nullptr}}}};
            return TestHttpReply::Of(200, QByteArray::fromStdString(body.dump()));
        }
        if (request.path == "/v8/finance/chart/" + symbol + "?interval=5m&rang=1d&crumb=crumb42") {
            const nlohmann::json body = {
                {"chart",
                 {{"result", {{{"meta", {{"symbol", symbol.toUpper().toStdString()}}},
                               {"indicators", {{"quote", {{{"close", Closes(price)}}}}}}}}},
                  {"error", nullptr}}}};
            return TestHttpReply::Of(200, QByteArray::fromStdString(body.dump()));
        }
    }
    return TestHttpReply::Of(404, "{}");
}

}  // namespace

TEST(SideBarQuotes, PricesFromTheQuoteServiceReachEveryEntry) {
    const TestCertificates certificates = TestCertificates::Make();
    LocalHttpsServer server(certificates, Finance);
    ASSERT_TRUE(server.Start());
    QNetworkAccessManager network;
    QuotesManager* quotes = QuotesManager::Instance();
    quotes->SetEndpoints(QuotesEndpoints{server.BaseUrl(), server.BaseUrl(), server.BaseUrl(), {certificates.ca}});
    // wait() counts just the signals that arrive while its event loop runs, and the spy has to
    // exist before the network is handed over, which is what sets off the connection.
    QSignalSpy connected(quotes, &QuotesManager::Connected);
    quotes->SetNetworkAccessManager(&network);
    ASSERT_TRUE(connected.wait(10000));

    TestWallet w;
    w.Add("BTC");
    w.Add("ETH");
    w.Add("USDT", true);
    w.Add("XMR");
    SideBar bar(w.wallet.get());
    bar.resize(320, 560);
    bar.show();
    bar.findChild<QPushButton*>("btnQuotes")->click();
    // Prices are cut, not rounded, and lose trailing zeros: 0.9998 shows as 0.99, where rounding
    // to two decimals would give 1.
    const std::vector<QString> expected = {"65432.1", "3456.78", "0.99", "168.42"};
    ASSERT_EQ(bar.GetEntries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QLabel* value = bar.GetEntries()[i]->findChild<QLabel*>("labelBalance");
        EXPECT_TRUE(WaitUntil([&] { return value->text() == expected[i]; }, 10000))
            << i << ": " << value->text().toStdString();
    }

    // The day's chart of one coin, as a coin's quote panel draws it.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Price and chart are answered on separate paths, so a record can exist before it has
            // a chart; both are checked before the chart is dereferenced below.
            const auto info = quotes->GetMarketInfo("XMR/USD");
            return info && info->GetChart();
        },
        10000));
    const auto xmr = quotes->GetMarketInfo("XMR/USD");
    const std::vector<double> closes = *xmr->GetChart();
    EXPECT_EQ(closes.size(), 288u);
    velkor::widgets::SimpleChartWidget chart;
    QList<QPointF> points;
    for (double close : closes) {
        points.append(QPointF(points.size(), close));
    }
    chart.SetPoints(points);
    chart.SetLineColor(QColor(0xf2, 0x68, 0x22));
    chart.SetBackgroundBrush(QColor(0x1e, 0x22, 0x2b));
    chart.resize(320, 120);
    EXPECT_EQ(chart.MapPoints(chart.rect()).size(), 288);

    // Pictures for a person to look at, when asked for.
    const QString folder = qEnvironmentVariable("VELKOR_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(bar.grab().save(folder + "/sidebar-quotes.png"));
        chart.show();
        EXPECT_TRUE(chart.grab().save(folder + "/xmr-usd-chart.png"));
    }
    // The manager outlives this test, so it must let go of `network` before that local is
    // destroyed.
    quotes->SetNetworkAccessManager(nullptr);
}

// Offline, or with the quote services failing, nothing on the quotes panels may look like a
// price: the entries' prices and the cards' changes and figures show as missing, never as zero.
TEST(SideBarQuotes, WithoutAnyQuoteEveryPriceAndChangeShowsAsMissing) {
    const TestCertificates certificates = TestCertificates::Make();
    LocalHttpsServer server(certificates, [](const TestHttpRequest&) { return TestHttpReply::Of(503, "{}"); });
    ASSERT_TRUE(server.Start());
    QNetworkAccessManager network;
    QuotesManager* quotes = QuotesManager::Instance();
    quotes->SetEndpoints(QuotesEndpoints{server.BaseUrl(), server.BaseUrl(), server.BaseUrl(), {certificates.ca}});
    // Connected is not awaited here, as even the cookie and crumb requests get a 503. The test
    // waits for the first logged request instead.
    quotes->SetNetworkAccessManager(&network);

    TestWallet w;
    // Neither coin is quoted by the test above, whose prices the shared manager may still hold.
    w.Add("ORV");
    w.Add("USDC", true);
    SideBar bar(w.wallet.get());
    bar.resize(320, 560);
    bar.show();
    bar.findChild<QPushButton*>("btnQuotes")->click();
    ASSERT_EQ(bar.GetEntries().size(), 2u);
    // The services were asked and refused.
    ASSERT_TRUE(WaitUntil([&] { return !server.Requests().isEmpty(); }, 10000));
    // The server logs a request before the client has handled the refusal, and a label that stays
    // "-" gives no change to wait for, so the reply gets a fixed time to take effect.
    QTest::qWait(300);
    for (CurWalletWidget* entry : bar.GetEntries()) {
        SCOPED_TRACE(entry->UsdSymbol());
        EXPECT_EQ(entry->findChild<QLabel*>("labelCurrencyCode")->text(), "$");
        EXPECT_EQ(entry->findChild<QLabel*>("labelBalance")->text(), "-");
        EXPECT_EQ(entry->findChild<QLabel*>("labelPercent")->text(), "-");
        EXPECT_EQ(entry->findChild<QLabel*>("market_cap_label")->text(), "-");
        EXPECT_EQ(entry->findChild<QLabel*>("market_cap_change_24h_label")->text(), "-");
        EXPECT_FALSE(entry->findChild<QWidget*>("widgetTriangle")->styleSheet().contains("red"));
    }
    // No label anywhere reads as a zero price or a zero change.
    for (QLabel* label : bar.findChildren<QLabel*>()) {
        // A lone zero is compared as the whole text because other labels, such as the version, may
        // contain the digit.
        EXPECT_FALSE(label->text() == "0" || label->text().contains("0.00%") || label->text().contains("$ 0"))
            << label->objectName().toStdString() << ": " << label->text().toStdString();
    }
    const QImage picture = velkor::test::GrabForReview(bar, "sidebar-quotes-missing").toImage();
    EXPECT_FALSE(picture.isNull());
    quotes->SetNetworkAccessManager(nullptr);
}
