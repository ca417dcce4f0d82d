#include "ExchangeReplies.h"

#include "core/assets/Assets.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/indexservice/ExchangeProviders.h"
#include "core/indexservice/IndexService.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace velkor::test::index_service_test {

using namespace velkor::core::indexservice;
using velkor::test::ExchangeStandIn;
using velkor::test::LocalHttpsServer;
using velkor::test::TestHttpReply;
using velkor::test::TestHttpRequest;

namespace {

std::shared_ptr<velkor::core::currencies::CurrencyPairs> WalletPairs() {
    auto coins = std::make_shared<velkor::core::coins::Coins>(true);
    auto assets = std::make_shared<velkor::core::assets::Assets>(coins);
    return std::make_shared<velkor::core::currencies::CurrencyPairs>(assets);
}

// Threads of this process, from the kernel's list.
int ThreadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The names of this process's threads, to show which one was left behind.
std::string ThreadNames() {
    std::string names;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly)) {
            names += comm.readAll().trimmed().toStdString() + "; ";
        }
    }
    return names;
}

// True once the process is back to `count` threads. Qt starts its own threads (a network
// manager's connection thread) detached: one that has ended at the stop may still be in the
// kernel's list for a moment, so the count is given a second to come down.
bool AllThreadsGone(int count) {
    return QTest::qWaitFor([&] { return ThreadCount() == count; }, 1000);
}

}  // namespace

TEST(IndexServiceTest, MediumRateIsTheMeanClampedAroundTheMedian) {
    struct Case {
        std::vector<double> rates;
        double tolerance;
        double expected;
    };
    const Case cases[] = {
        {{}, 0.01, 0},
        {{101}, 0.5, 101},
        {{100, 104}, 0.001, 102},  // the band is symmetric about the mean of two
        {{100, 104}, 0.5, 102},
        {{100, 101, 130}, 0.005, 101},  // 100.495, 101 and 101.505
        {{130, 100, 101}, 0, 101},      // tolerance 0: every rate becomes the median
        {{1, 2, 3, 4}, 0, 2.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(IndexService::GetMediumRate(c.rates, c.tolerance), c.expected, 1e-9);
    }
}

TEST(IndexServiceTest, InitBuildsTablesFromTheWalletPairs) {
    IndexService service;
    EXPECT_EQ(service.SubscribeCoinRate("XMR/BTC", {}), -1);  // nothing known before Init
    ASSERT_TRUE(service.Init(WalletPairs()));
    const auto& table = service.GetPairTable();
    ASSERT_TRUE(table.count(CoinsPair::XMRBTC));
    EXPECT_EQ(table.at(CoinsPair::XMRBTC).base_code, "XMR");
    EXPECT_EQ(table.at(CoinsPair::XMRBTC).quote_code, "BTC");
    EXPECT_EQ(table.at(CoinsPair::XMRBTC).precision, 6);
    EXPECT_DOUBLE_EQ(table.at(CoinsPair::XMRBTC).tolerance, 0.005);
    EXPECT_EQ(table.at(CoinsPair::ETHBTC).base_code, "ETH");
    EXPECT_EQ(table.at(CoinsPair::DAIUSD).precision, 4);
    EXPECT_DOUBLE_EQ(table.at(CoinsPair::DAIUSD).tolerance, 0.01);
    EXPECT_EQ(table.size(), 25u);
    EXPECT_EQ(service.GetProviders().size(), 10u);

    // Ids count up across all pairs; unknown names are refused.
    EXPECT_EQ(service.SubscribeCoinRate("XMR/BTC", {}), 0);
    EXPECT_EQ(service.SubscribeCoinRate("ETH/USD", {}), 1);
    EXPECT_EQ(service.SubscribeCoinRate("BTC/XMR", {}), -1);
    const auto priced = service.FindCoinsPairInfo("XMR/BTC");
    ASSERT_TRUE(priced);
    EXPECT_EQ((*priced)->pair, CoinsPair::XMRBTC);
    EXPECT_FALSE((*priced)->rate);
    EXPECT_FALSE(service.FindCoinsPairInfo("ETH/BTC"));
    EXPECT_FALSE(service.FindCoinsPairInfo("XMR/XYZ"));

    // An empty table keeps the pairs and rebuilds names and providers.
    ASSERT_TRUE(service.Init(nullptr));
    EXPECT_EQ(service.GetPairTable().size(), 25u);
    EXPECT_EQ(service.SubscribeCoinRate("XMR/BTC", {}), 2);
}

// The index against a local server standing in for all ten exchanges.
class IndexCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        PointAtServer(1500);
        ASSERT_TRUE(service_.Init(WalletPairs()));
    }

    // Every exchange at the local server, with this time limit per request (from the next Init).
    void PointAtServer(int requestTimeoutMs) {
        std::map<std::string, std::string> urls;
        for (int32_t type = 0; type < kExchangeProviderCount; ++type) {
            urls[ExchangeProviderName(type)] = server_->BaseUrl().toStdString();
        }
        service_.SetProviderEndpoints(urls, {exchanges_.Certificates().ca}, requestTimeoutMs);
    }

    void TearDown() override { service_.Stop(); }

    std::string Serve(ExchangeProviderType type, CoinsPair pair, double bid, double ask) {
        return exchanges_.Serve(type, pair, bid, ask);
    }
    std::string Serve(ExchangeProviderType type, CoinsPair pair, TestHttpReply reply) {
        return exchanges_.Serve(type, pair, std::move(reply));
    }

    // Waits for the next CoinsPairUpdated and lets it reach the subscribers.
    bool WaitForUpdate(QSignalSpy& spy, int timeoutMs = 10000) {
        const int before = spy.count();
        const bool arrived = QTest::qWaitFor([&] { return spy.count() > before; }, timeoutMs);
        QCoreApplication::processEvents();
        return arrived;
    }

    ExchangeStandIn exchanges_;
    LocalHttpsServer* server_ = &exchanges_.Server();
    IndexService service_;
};

TEST_F(IndexCycleTest, SubscribedPairGetsTheClampedMeanAndOnlyItIsPolled) {
    // Midpoints 0.0100, 0.0101 and 0.0130 with tolerance 0.005 at six decimals: 0.0101.
    Serve(ExchangeProviderType::Bitfinex, CoinsPair::XMRBTC, 0.00999, 0.01001);
    Serve(ExchangeProviderType::Kraken, CoinsPair::XMRBTC, 0.01009, 0.01011);
    Serve(ExchangeProviderType::Kucoin, CoinsPair::XMRBTC, 0.0129, 0.0131);
    Serve(ExchangeProviderType::Kraken, CoinsPair::ETHBTC, 0.05, 0.051);

    std::vector<std::shared_ptr<CoinsPairInfo>> seen;
    ASSERT_EQ(service_.SubscribeCoinRate("XMR/BTC", [&](std::shared_ptr<CoinsPairInfo> info) { seen.push_back(info); }),
              0);
    QSignalSpy spy(&service_, &IndexService::CoinsPairUpdated);
    service_.Start();
    ASSERT_TRUE(WaitForUpdate(spy));
    EXPECT_EQ(spy.first().at(0).toString(), "XMR");
    EXPECT_EQ(spy.first().at(1).toString(), "BTC");
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_TRUE(seen[0]->rate);
    EXPECT_DOUBLE_EQ(*seen[0]->rate, 0.0101);
    EXPECT_DOUBLE_EQ(*(*service_.FindCoinsPairInfo("XMR/BTC"))->rate, 0.0101);

    // Only the subscribed pair's markets were asked for, once each, by every exchange that lists it.
    std::set<QByteArray> paths;
    for (const TestHttpRequest& request : server_->Requests()) {
        paths.insert(request.path);
    }
    EXPECT_EQ(paths, (std::set<QByteArray>{"/v2/ticker/tXMRBTC", "/0/public/Ticker?pair=XXMRXXBT",
                                           "/api/v1/market/orderbook/level1?symbol=XMR-BTC"}));
    EXPECT_EQ(server_->Requests().size(), 3);

    // Without subscribers the pair is no longer polled, and its last rate stays readable.
    service_.Stop();
    service_.UnsubscribeCoinRate("XMR/BTC", 0);
    server_->ClearRequests();
    service_.Start();
    QTest::qWait(300);
    EXPECT_TRUE(server_->Requests().empty());
    EXPECT_DOUBLE_EQ(*(*service_.FindCoinsPairInfo("XMR/BTC"))->rate, 0.0101);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(CoinsPairText(CoinsPair::XMRBTC), "XMRBTC (1)");
    EXPECT_EQ(CoinsPairToString(CoinsPair(26)), "Invalid coins pair");
}

TEST_F(IndexCycleTest, AHungOrGarbledExchangeLeavesTheOthersPrices) {
    Serve(ExchangeProviderType::Bitfinex, CoinsPair::XMRBTC, TestHttpReply::Hang());
    Serve(ExchangeProviderType::Kraken, CoinsPair::XMRBTC,
          TestHttpReply::Of(200, R"({"error":[],"result":{"XXMRXXBT":{"a":["inf","1","1"],"b":["nan","1","1"]}}})"));
    Serve(ExchangeProviderType::Kucoin, CoinsPair::XMRBTC, 0.0062, 0.0064);
    // ETH/USD's exchanges answer garbage of every kind: no rate, no signal.
    Serve(ExchangeProviderType::Bitfinex, CoinsPair::ETHUSD, TestHttpReply::Of(200, "[0,0,0,0,0,0,0,0,0,0]"));
    Serve(ExchangeProviderType::Bitstamp, CoinsPair::ETHUSD, TestHttpReply::Of(200, "<html>"));
    Serve(ExchangeProviderType::Bittrex, CoinsPair::ETHUSD, TestHttpReply::Of(500, R"({"code":"INTERNAL"})"));
    service_.SubscribeCoinRate("XMR/BTC", {});
    service_.SubscribeCoinRate("ETH/USD", {});

    QSignalSpy spy(&service_, &IndexService::CoinsPairUpdated);
    QElapsedTimer clock;
    clock.start();
    service_.Start();
    ASSERT_TRUE(WaitForUpdate(spy));
    // The cycle waited for the hung exchange no longer than its time limit.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_DOUBLE_EQ(*(*service_.FindCoinsPairInfo("XMR/BTC"))->rate, 0.0063);
    EXPECT_FALSE((*service_.FindCoinsPairInfo("ETH/USD"))->rate);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(IndexCycleTest, StopWakesAndJoinsTheThreadAndStartsAgain) {
    Serve(ExchangeProviderType::Kucoin, CoinsPair::XMRBTC, 0.0062, 0.0064);
    service_.SubscribeCoinRate("XMR/BTC", {});
    const int before = ThreadCount();
    QSignalSpy spy(&service_, &IndexService::CoinsPairUpdated);
    for (int round = 0; round < 3; ++round) {
        service_.Start();
        service_.Start();
        EXPECT_FALSE(service_.Init(nullptr));  // no rebuild while running
        if (round == 0) {
            ASSERT_TRUE(WaitForUpdate(spy));
        }
        QTest::qWait(300);  // the cycle is over: the thread sits in its five-second pause
        QElapsedTimer clock;
        clock.start();
        service_.Stop();
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_TRUE(AllThreadsGone(before)) << ThreadNames();
    }
    // The same rate again emits nothing.
    EXPECT_EQ(spy.count(), 1);

    // Stop during a cycle that waits on a hung exchange gives the request up at once, long
    // before its time limit.
    PointAtServer(20000);
    ASSERT_TRUE(service_.Init(nullptr));
    Serve(ExchangeProviderType::Kucoin, CoinsPair::XMRBTC, TestHttpReply::Hang());
    const auto asked = server_->Requests().size();
    service_.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_->Requests().size() > asked; }, 5000));
    QElapsedTimer clock;
    clock.start();
    service_.Stop();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(AllThreadsGone(before)) << ThreadNames();
}

TEST_F(IndexCycleTest, AnExchangeWithoutAQuoteIsAskedLessOftenAndOneThatAnswersEveryCycle) {
    // Every exchange of the pair answers "not found": no quote at all.
    service_.SetCyclePause(100);
    service_.SubscribeCoinRate("XMR/BTC", {});
    QSignalSpy spy(&service_, &IndexService::CoinsPairUpdated);
    service_.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server_->Requests().empty(); }, 5000));

    // At a fixed 100 ms about 30 cycles would run in 3 s; doubling pauses (200, 400, 800 and
    // 1200 ms after that) leave room for 5. Each exchange is counted on its own: the requests of
    // a cycle go out at once but arrive spread over a loaded machine's scheduling, so a count of
    // all requests divided by those seen early in the first cycle overstated the cycles.
    QTest::qWait(3000);
    int failedCycles = 0;
    for (const char* path : {"/v2/ticker/tXMRBTC", "/0/public/Ticker?pair=XXMRXXBT",
                             "/api/v1/market/orderbook/level1?symbol=XMR-BTC"}) {
        failedCycles = std::max(failedCycles, server_->CountPath(path));
    }
    EXPECT_GE(failedCycles, 3);
    EXPECT_LE(failedCycles, 7);

    // The first answer brings the short pause back for that exchange only: the others, which
    // still answer nothing, stay at their long wait (at most twelve pauses).
    const std::string answering = Serve(ExchangeProviderType::Kucoin, CoinsPair::XMRBTC, 0.0062, 0.0064);
    ASSERT_TRUE(WaitForUpdate(spy, 5000));
    server_->ClearRequests();
    QTest::qWait(1500);
    EXPECT_GE(server_->CountPath(QByteArray::fromStdString(answering)), 6);
    for (const char* silent : {"/v2/ticker/tXMRBTC", "/0/public/Ticker?pair=XXMRXXBT"}) {
        EXPECT_LE(server_->CountPath(silent), 2) << silent;
    }
}

TEST_F(IndexCycleTest, ACycleOverEveryPairUsesAFixedSetOfThreads) {
    // Every pair subscribed: about two hundred provider requests per cycle, one of them hung for
    // the request time limit so the cycle lasts while the threads are counted. The limit is long:
    // on a loaded machine two hundred TLS requests at once to the one local server take seconds
    // each, and a short limit would give up on the one answer the case waits for in every cycle.
    PointAtServer(10000);
    ASSERT_TRUE(service_.Init(WalletPairs()));
    Serve(ExchangeProviderType::Kucoin, CoinsPair::XMRBTC, TestHttpReply::Hang());
    Serve(ExchangeProviderType::Kraken, CoinsPair::ETHBTC, 0.05, 0.052);
    for (const auto& [pair, settings] : service_.GetPairTable()) {
        service_.SubscribeCoinRate(pair, {});
    }
    const int before = ThreadCount();
    QSignalSpy spy(&service_, &IndexService::CoinsPairUpdated);
    service_.Start();
    int most = 0;
    // The cycle's two hundred TLS requests to the one local server take a minute or more when the
    // machine runs many tests per core; what is judged is the threads, not the pace.
    const bool updated = QTest::qWaitFor(
        [&] {
            most = std::max(most, ThreadCount());
            return spy.count() > 0;
        },
        300000);
    ASSERT_TRUE(updated);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(*(*service_.FindCoinsPairInfo("ETH/BTC"))->rate, 0.051);
    // The cycle thread and the connection thread of its one network manager: never a thread per
    // pair, per exchange or per request.
    EXPECT_LE(most, before + 2) << ThreadNames();
    service_.Stop();
    EXPECT_TRUE(AllThreadsGone(before)) << ThreadNames();
}

TEST_F(IndexCycleTest, RatesAreRoundedToThePairsPrecision) {
    // XMR/BTC has six decimals; only one exchange answers, so its midpoint is the rate.
    const std::pair<double, double> cases[] = {{0.00251234567, 0.002512}, {0.0025126, 0.002513}, {101, 101}};
    for (const auto& [midpoint, rate] : cases) {
        Serve(ExchangeProviderType::Kucoin, CoinsPair::XMRBTC, midpoint, midpoint);
        EXPECT_DOUBLE_EQ(service_.GetCoinRate(CoinsPair::XMRBTC), rate) << midpoint;
    }
    // No exchange answers: no rate.
    EXPECT_EQ(service_.GetCoinRate(CoinsPair::ORVDAI), 0);
    EXPECT_EQ(service_.GetCoinRate(CoinsPair::Unknown), 0);
}
}  // namespace velkor::test::index_service_test
