/*
 * Runs QuotesManager against local HTTPS servers that play the finance service and the exchange.
 * Giving the manager a network starts its access steps: it fetches a cookie, uses that to get a
 * crumb and then emits Connected. From then on Update sends the requests for a symbol, and each
 * one that succeeds emits QuotesRequestComplete with what has been gathered so far. The tests wait
 * on signals and request counts while the event loop runs. The fixture's servers answer normally,
 * and the retry tests bring their own, which fail or hang at chosen steps.
 */
#include "app/utils/Log.h"
#include "common/LocalHttpsServer.h"
#include "core/quotes/QuotesManager.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

using velkor::core::quotes::MarketInfo;
using velkor::core::quotes::QuotesEndpoints;
using velkor::core::quotes::QuotesManager;
using velkor::test::LocalHttpsServer;
using velkor::test::TestCertificates;
using velkor::test::TestHttpReply;
using velkor::test::TestHttpRequest;

namespace {

// The value without the cookie's name: the server looks for it in requests, and a test looks for
// it in the log, where only the name may appear.
constexpr const char* kCookieValue = "d=AQABBKx7eGUCEDx0secret&S=AQAAAhb0Z";
// Holds a slash, so the manager has to escape it: in the query strings below it must arrive as
// AbC%2Fd.9x.
constexpr const char* kCrumb = "AbC/d.9x";

// The finance service and the exchange API as their documentation shows them.
TestHttpReply Answer(const TestHttpRequest& request) {
    // The path includes the query string. The comparisons below are exact, so a changed, missing
    // or reordered parameter ends in the 503 at the bottom.
    const QByteArray path = request.path;
    if (path == "/") {
        // The cookie host answers with an error page that sets the session cookie.
        TestHttpReply reply = TestHttpReply::Of(404, "<html>Not Found</html>");
        // Worked out at run time so that the cookie is still valid whenever the test runs; an
        // expired one would be dropped by the cookie jar and never sent back.
        const QByteArray expires = QDateTime::currentDateTimeUtc().addYears(1).toString(Qt::RFC2822Date).toLatin1();
        reply.headers = {{"Set-Cookie", QByteArray("A3=") + kCookieValue + "; Expires=" + expires +
                                            "; Path=/; Secure; HttpOnly"}};
        return reply;
    }
    // The header holds the cookie's name too, and may hold further cookies, so the value is
    // searched for and not compared with the whole header.
    const bool withCookie = request.headers.value("cookie").contains(kCookieValue);
    if (path == "/v1/test/getcrumb") {
        return withCookie ? TestHttpReply::Of(200, kCrumb) : TestHttpReply::Of(401, "Unauthorized");
    }
    // Without the cookie even the right path falls through to the 503, so a quote that arrives
    // proves that both cookie and crumb were sent.
    if (path == "/v10/finance/quoteSummary/btc-usd?modules=price&crumb=AbC%2Fd.9x" && withCookie) {
        return TestHttpReply::Of(200, R"({"quoteSummary":{"result":[{"price":{"maxAge":1,
            "regularMarketChangePercent":{"raw":0.0235,"fmt":"2.35%"},"regularMarketTime":1702468800,
            "regularMarketPrice":{"raw":42000.5,"fmt":"42,000.50"},
            "marketCap":{"raw":820000000000,"fmt":"820.00B","longFmt":"820,000,000,000"},
            "volume24Hr":{"raw":21000000000,"fmt":"21.00B","longFmt":"21,000,000,000"},
            "currency":"USD","quoteType":"CRYPTOCURRENCY","symbol":"BTC-USD","shortName":"Bitcoin USD"}}],
            "error":null}})");
    }
    // The second of the three closes is null, as for an interval without trades, so the chart read
    // from this reply has two points.
    if (path == "/v8/finance/chart/btc-usd?interval=5m&rang=1d&crumb=AbC%2Fd.9x" && withCookie) {
        return TestHttpReply::Of(200, R"({"chart":{"result":[{"meta":{"currency":"USD","symbol":"BTC-USD",
            "dataGranularity":"5m","range":"1d"},"timestamp":[1702382400,1702382700,1702383000],
            "indicators":{"quote":[{"open":[41890.0,null,41950.2],"close":[41900.1,null,42000.5],
            "volume":[0,1000,2000]}]}}],"error":null}})");
    }
    // This branch and the two after it ask for no cookie: the exchange API needs neither cookie
    // nor crumb.
    if (path == "/api/v2/asset/getbyticker/ORV") {
        return TestHttpReply::Of(200, R"({"id":"65a1","ticker":"ORV","name":"Orvelle","usdValue":"0.0125",
            "circulation":"21000000","isActive":true})");
    }
    // The symbol ORV/USD is asked for as ORV/USDT here, with the slash escaped so that it stays
    // within one path segment.
    if (path == "/api/v2/ticker/ORV%2FUSDT") {
        return TestHttpReply::Of(200, R"({"ticker_id":"ORV_USDT","base_currency":"ORV","target_currency":"USDT",
            "last_price":"0.0125","base_volume":"5123.1","target_volume":"64.2","bid":"0.0124","ask":"0.0126",
            "change_percent":"-1.5","usd_volume_est":"64.2"})");
    }
    if (path == "/api/v2/market/candles?symbol=ORV%2FUSDT&&resolution=5&countBack=288&firstDataRequest=1") {
        return TestHttpReply::Of(200, R"({"bars":[{"time":1702382400000,"open":0.0124,"high":0.0126,"low":0.0123,
            "close":0.0124,"volume":1200},{"time":1702382700000,"open":0.0124,"high":0.0126,"low":0.0124,
            "close":0.0125,"volume":800}]})");
    }
    // Catches everything else, including symbols without a canned answer such as ETH/USD, which a
    // test below uses to provoke errors.
    return TestHttpReply::Of(503, R"({"finance":{"error":{"code":"Service Unavailable"}}})");
}

}  // namespace

// Gives each test a fresh manager, a log directory of its own and two running servers. The manager
// has its endpoints but no network yet, so nothing is sent until a test calls
// SetNetworkAccessManager.
class QuotesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        velkor::SetupLogging(6, logs_.path().toStdString());
        // The certificates come first because both servers take them, and the manager gets their
        // CA with the endpoints so that it can verify the servers.
        certificates_ = TestCertificates::Make();
        server_ = std::make_unique<LocalHttpsServer>(certificates_, Answer);
        ASSERT_TRUE(server_->Start());
        // The exchange API is another host than the finance service (cookies do not tell ports).
        exchange_ = std::make_unique<LocalHttpsServer>(certificates_, Answer);
        ASSERT_TRUE(exchange_->Start());
        // Read only after Start, when the server is listening.
        const QString base = server_->BaseUrl();
        manager_.SetEndpoints(QuotesEndpoints{base, base, exchange_->BaseUrl("localhost"), {certificates_.ca}});
    }

    // Counts over all requests since the server started or since ClearRequests was last called.
    int Count(const QByteArray& prefix) const {
        int count = 0;
        for (const TestHttpRequest& request : server_->Requests()) {
            count += request.path.startsWith(prefix) ? 1 : 0;
        }
        return count;
    }

    // A file that cannot be opened reads as empty text. A check that something is absent from the
    // log therefore proves something only next to one that finds a line there.
    QString Log() const {
        QFile file(logs_.filePath("quorvex.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir logs_;
    TestCertificates certificates_;
    std::unique_ptr<LocalHttpsServer> server_;
    std::unique_ptr<LocalHttpsServer> exchange_;
    // Declared before the manager, so it is destroyed after it and outlives its user.
    QNetworkAccessManager network_;
    QuotesManager manager_;
};

TEST_F(QuotesManagerTest, ConnectsThenGathersQuoteAndChartIntoOneRecord) {
    QSignalSpy connected(&manager_, &QuotesManager::Connected);
    QSignalSpy complete(&manager_, &QuotesManager::QuotesRequestComplete);
    // Asked before access is ready: dropped.
    Q_EMIT manager_.Update("BTC/USD");
    manager_.SetNetworkAccessManager(&network_);
    ASSERT_TRUE(connected.wait(10000));
    // Had the early update been queued instead of dropped, its quote request could follow the
    // connection.
    EXPECT_EQ(Count("/v10/"), 0);
    EXPECT_EQ(manager_.GetCrumb(), kCrumb);

    Q_EMIT manager_.Update("BTC/USD");
    // One update of this symbol makes two requests, quote and chart, and each answer emits the
    // signal once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.count() == 2; }, 10000));
    EXPECT_EQ(Count("/v10/finance/quoteSummary/"), 1);
    EXPECT_EQ(Count("/v8/finance/chart/"), 1);
    // Each signal carries the merged record, so the last one is complete whichever of the two
    // answers came first.
    const MarketInfo merged = complete.last().at(0).value<MarketInfo>();
    EXPECT_EQ(merged.GetSymbol(), "BTC/USD");
    EXPECT_EQ(merged.GetPrice(), 42000.5);
    EXPECT_EQ(merged.GetChangePercent(), 2.35);
    EXPECT_EQ(merged.GetChart(), (std::vector<double>{41900.1, 42000.5}));
    const auto stored = manager_.GetMarketInfo("BTC/USD");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetData(), merged.GetData());

    // The maker's coin comes from the exchange API: asset, ticker and candles.
    Q_EMIT manager_.Update("ORV/USD");
    // Two signals from before and three new ones, for asset, ticker and candles.
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.count() == 5; }, 10000));
    const auto orv = manager_.GetMarketInfo("ORV/USD");
    ASSERT_TRUE(orv);
    // No reply states this figure: it is the asset's value times its circulation, 262500.
    EXPECT_DOUBLE_EQ(*orv->GetMarketCap(), 0.0125 * 21000000);
    // Asset and ticker both give 0.0125, so the order in which they arrive does not matter.
    EXPECT_EQ(orv->GetPrice(), 0.0125);
    EXPECT_EQ(orv->GetVolume24h(), 64.2);
    EXPECT_EQ(orv->GetChangePercent(), -1.5);
    EXPECT_EQ(orv->GetChart(), (std::vector<double>{0.0124, 0.0125}));
    // The finance session's cookie never went to the exchange.
    ASSERT_EQ(exchange_->Requests().size(), 3);
    for (const TestHttpRequest& request : exchange_->Requests()) {
        EXPECT_FALSE(request.headers.contains("cookie")) << request.path.toStdString();
    }

    // The session's cookie and crumb are credentials: neither reaches the log.
    const QString log = Log();
    // These two lines must be present, which shows that the log was read and the steps were logged
    // before the values are found missing.
    EXPECT_TRUE(log.contains("Quotes cookie: A3"));
    EXPECT_TRUE(log.contains("Quotes crumb:"));
    EXPECT_FALSE(log.contains("AQABBKx7eGUCEDx0secret"));
    EXPECT_FALSE(log.contains(kCrumb));
}

TEST_F(QuotesManagerTest, FailedRepliesForeignRepliesAndDetaching) {
    QSignalSpy connected(&manager_, &QuotesManager::Connected);
    QSignalSpy complete(&manager_, &QuotesManager::QuotesRequestComplete);
    manager_.SetNetworkAccessManager(&network_);
    ASSERT_TRUE(connected.wait(10000));

    // A reply of another user of the shared network manager is neither taken nor deleted.
    QNetworkRequest foreignRequest(QUrl(server_->BaseUrl() + "/foreign"));
    // The server's certificate comes from the test's own CA, so this request needs the manager's
    // TLS settings to succeed.
    foreignRequest.setSslConfiguration(manager_.MakeTlsConfiguration());
    // A QPointer turns null when its object is deleted, which is how a deletion by the manager
    // would show.
    QPointer<QNetworkReply> foreign = network_.get(foreignRequest);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foreign->isFinished(); }, 10000));
    // Lets the event loop run on, so that a deletion the manager had put off with deleteLater
    // would have happened by now.
    QTest::qWait(50);
    ASSERT_FALSE(foreign.isNull());
    delete foreign.data();

    // Error statuses and garbage: logged with the reply's particulars, nothing recorded.
    Q_EMIT manager_.Update("ETH/USD");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count("/v8/finance/chart/eth-usd") == 1; }, 10000));
    // The server counts a request before its reply has reached the manager, so some time is left
    // for the reply to be handled.
    QTest::qWait(200);
    EXPECT_EQ(complete.count(), 0);
    EXPECT_FALSE(manager_.GetMarketInfo("ETH/USD"));
    EXPECT_TRUE(Log().contains("Quotes request error: ServiceUnavailableError"));
    EXPECT_TRUE(Log().contains("HTTP status code - 503"));
    // The foreign reply failed with a 503 as well, so the manager would have logged it had it
    // taken it for its own.
    EXPECT_FALSE(Log().contains("/foreign"));

    Q_EMIT manager_.Update("BTC/USD");
    // The failures for one symbol leave the access intact: another symbol works without a new
    // cookie or crumb.
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.count() == 2; }, 10000));

    // Detached: nothing more is sent, what was gathered stays readable.
    manager_.SetNetworkAccessManager(nullptr);
    // Forgets the earlier requests, so that the list is empty only if nothing is sent after
    // detaching.
    server_->ClearRequests();
    Q_EMIT manager_.Update("BTC/USD");
    QTest::qWait(200);
    EXPECT_TRUE(server_->Requests().isEmpty());
    EXPECT_TRUE(manager_.GetMarketInfo("BTC/USD"));
}

// Each step fails exactly once, the cookie step with a reply that sets no cookie and the crumb
// step with a 500, and then succeeds.
TEST(QuotesManagerRetryTest, CookieAndCrumbStepsAreRetriedUntilTheyWork) {
    const TestCertificates certificates = TestCertificates::Make();
    std::atomic<int> cookieRequests{0}, crumbRequests{0};
    LocalHttpsServer server(certificates, [&](const TestHttpRequest& request) {
        // The path is tested first, so the counter rises only for requests of this step; from the
        // second one on they reach Answer.
        if (request.path == "/" && ++cookieRequests == 1) {
            return TestHttpReply::Of(404, "no cookie this time");
        }
        if (request.path == "/v1/test/getcrumb" && ++crumbRequests == 1) {
            return TestHttpReply::Of(500, "try again");
        }
        return Answer(request);
    });
    ASSERT_TRUE(server.Start());
    QNetworkAccessManager network;
    QuotesManager manager;
    manager.SetEndpoints(QuotesEndpoints{server.BaseUrl(), server.BaseUrl(), server.BaseUrl(), {certificates.ca}});
    QSignalSpy connected(&manager, &QuotesManager::Connected);
    QElapsedTimer clock;
    clock.start();
    manager.SetNetworkAccessManager(&network);
    // A cookie step without a cookie and a failed crumb each wait ten seconds before trying again.
    ASSERT_TRUE(connected.wait(30000));
    // Two waits, one per failed step. The half second taken off allows for timers that fire a
    // little early.
    EXPECT_GE(clock.elapsed(), 2 * QuotesManager::kRetryMs - 500);
    EXPECT_EQ(cookieRequests, 2);
    // Together with the two cookie requests this shows that a failed crumb repeats only its own
    // step and does not start again from the cookie.
    EXPECT_EQ(crumbRequests, 2);
    EXPECT_EQ(manager.GetCrumb(), kCrumb);
}

TEST(QuotesManagerRetryTest, RetriesOfAStepThatKeepsFailingComeLessAndLessOften) {
    // One host whose cookie step never yields a cookie, one whose crumb request always fails:
    // each step waits twice as long after every failure in a row.
    const TestCertificates certificates = TestCertificates::Make();
    // Guards both vectors, which the servers' handlers fill and the test reads at the end.
    std::mutex lock;
    QElapsedTimer clock;
    std::vector<qint64> cookieTries, crumbTries;
    std::atomic<int> cookiesGiven{0};
    LocalHttpsServer noCookie(certificates, [&](const TestHttpRequest& request) {
        if (request.path == "/") {
            std::lock_guard<std::mutex> guard(lock);
            cookieTries.push_back(clock.elapsed());
            return TestHttpReply::Of(404, "no cookie");
        }
        return Answer(request);
    });
    LocalHttpsServer noCrumb(certificates, [&](const TestHttpRequest& request) {
        if (request.path == "/v1/test/getcrumb") {
            std::lock_guard<std::mutex> guard(lock);
            crumbTries.push_back(clock.elapsed());
            return TestHttpReply::Of(500, "try again");
        }
        // Counts the cookies handed out by this host, to show later that its crumb retries did not
        // fetch a new one.
        cookiesGiven += request.path == "/" ? 1 : 0;
        return Answer(request);
    });
    ASSERT_TRUE(noCookie.Start());
    ASSERT_TRUE(noCrumb.Start());
    // A manager each: cookies do not tell ports, so a shared jar would hand one host's cookie to the other.
    QNetworkAccessManager cookielessNetwork, crumblessNetwork;
    QuotesManager cookieless, crumbless;
    cookieless.SetEndpoints(QuotesEndpoints{noCookie.BaseUrl(), noCookie.BaseUrl(), noCookie.BaseUrl(), {certificates.ca}});
    crumbless.SetEndpoints(QuotesEndpoints{noCrumb.BaseUrl(), noCrumb.BaseUrl(), noCrumb.BaseUrl(), {certificates.ca}});
    constexpr int kFirstRetryMs = 150;
    // Set before the network is given, since that starts the first try and its failure already
    // uses this wait.
    cookieless.SetRetryMs(kFirstRetryMs);
    crumbless.SetRetryMs(kFirstRetryMs);
    // Started before either manager sends anything, so the handlers never read a clock that is not
    // running.
    clock.start();
    cookieless.SetNetworkAccessManager(&cookielessNetwork);
    crumbless.SetNetworkAccessManager(&crumblessNetwork);
    // At a steady 150 ms each step would be tried about 25 times in this time.
    QTest::qWait(3500);
    // The managers are still retrying, so the lock keeps handlers from growing the vectors while
    // they are read. Declared last, the guard is released first, before managers and servers are
    // torn down.
    std::lock_guard<std::mutex> guard(lock);
    for (const std::vector<qint64>* tries : {&cookieTries, &crumbTries}) {
        SCOPED_TRACE(tries == &cookieTries ? "cookie" : "crumb");
        // Tries at about 0, 150, 450, 1050 and 2250 ms.
        ASSERT_GE(tries->size(), 4u);
        EXPECT_LE(tries->size(), 6u);
        for (size_t i = 1; i < tries->size(); ++i) {
            // The shift doubles the wait with each failure: at least 150, 300, 600 and 1200 ms,
            // less 20 for timer tolerance. There is no upper limit, because a busy machine may
            // stretch a gap.
            EXPECT_GE((*tries)[i] - (*tries)[i - 1], (kFirstRetryMs << (i - 1)) - 20) << "try " << i;
        }
    }
    // The cookie that came is kept: only the failing crumb request is tried again.
    EXPECT_EQ(cookiesGiven, 1);
}

// The first cookie, crumb and chart requests are never answered, so each can end only by the
// manager's time-out; later ones get the normal answers.
TEST(QuotesManagerRetryTest, HungRequestsAreGivenUpAtTheTimeOutAndTheirStepsRetried) {
    const TestCertificates certificates = TestCertificates::Make();
    std::atomic<int> cookieRequests{0}, crumbRequests{0}, chartRequests{0};
    LocalHttpsServer server(certificates, [&](const TestHttpRequest& request) {
        if (request.path == "/" && ++cookieRequests == 1) {
            return TestHttpReply::Hang();
        }
        if (request.path == "/v1/test/getcrumb" && ++crumbRequests == 1) {
            return TestHttpReply::Hang();
        }
        if (request.path.startsWith("/v8/finance/chart/") && ++chartRequests == 1) {
            return TestHttpReply::Hang();
        }
        return Answer(request);
    });
    ASSERT_TRUE(server.Start());
    QNetworkAccessManager network;
    QuotesManager manager;
    // Checks the default before the test replaces it with a shorter limit.
    EXPECT_EQ(manager.GetRequestTimeoutMs(), QuotesManager::kRequestTimeoutMs);
    // Long enough for a handshake on a loaded machine or an instrumented build, which a shorter
    // limit gave up as well.
    manager.SetRequestTimeoutMs(1500);
    manager.SetEndpoints(QuotesEndpoints{server.BaseUrl(), server.BaseUrl(), server.BaseUrl(), {certificates.ca}});
    QSignalSpy connected(&manager, &QuotesManager::Connected);
    QSignalSpy complete(&manager, &QuotesManager::QuotesRequestComplete);
    manager.SetNetworkAccessManager(&network);
    // Without the time-out a hung cookie or crumb request would keep the manager waiting for ever.
    ASSERT_TRUE(connected.wait(2 * QuotesManager::kRetryMs + 10000));
    // One hung request and one that was answered, for each of the two steps.
    EXPECT_EQ(cookieRequests, 2);
    EXPECT_EQ(crumbRequests, 2);

    // A hung quote request ends too, leaving only its sibling's answer; the next update gets both.
    Q_EMIT manager.Update("BTC/USD");
    // The one completion is the quote's: by then the chart request has reached the server, where
    // it hangs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.count() == 1 && chartRequests == 1; }, 10000));
    QTest::qWait(600);
    EXPECT_EQ(complete.count(), 1);
    Q_EMIT manager.Update("BTC/USD");
    // One signal from the first update and two from the second, whose chart request is no longer
    // the first and so gets its answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.count() == 3; }, 10000));
    // The chart is in the record now, so the earlier hung request did not keep a later one from
    // filling the gap.
    EXPECT_EQ(manager.GetMarketInfo("BTC/USD")->GetChart(), (std::vector<double>{41900.1, 42000.5}));
}
