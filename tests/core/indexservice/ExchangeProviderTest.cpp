/*
 * Checks the exchange providers, first their parsers alone and then whole requests over HTTPS.
 * ParseTicker finds the pair's table entry, checks the shape of the reply, reads bid and ask and
 * applies the entry's transform. GetMarketData is run against a local server standing in for the
 * exchanges, which must be given its replies before a provider asks. A composite pair is computed
 * from two direct pairs of the same table, asked one after the other. A missing pair or an
 * unreadable reply gives an empty result, not an exception.
 */
#include "ExchangeReplies.h"

#include "core/indexservice/ExchangeProviders.h"
#include "core/network/HttpResult.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace velkor::test::exchange_provider_test {

using namespace velkor::core::indexservice;
using velkor::core::network::HttpResult;
using velkor::test::ExchangeStandIn;
using velkor::test::LocalHttpsServer;
using velkor::test::TestHttpReply;
using velkor::test::TestHttpRequest;
using velkor::test::TickerReply;

namespace {

// Wraps a body as a reply with status 200. A new HttpResult already has its response object, so
// the fields can be filled at once.
HttpResult Reply(const std::string& body) {
    HttpResult result;
    result.response->body = body;
    result.response->status = 200;
    return result;
}

// Runs the parser alone, without a request. The type must be a known one, because the created
// provider is used unchecked.
std::optional<MarketData> Parse(ExchangeProviderType type, CoinsPair pair, const std::string& body) {
    return CreateExchangeProvider(int32_t(type))->ParseTicker(pair, Reply(body));
}

}  // namespace

TEST(ExchangeProviderTest, EveryDirectEntryReadsItsExchangesReply) {
    // Type numbers run without gaps from 0, so counting up reaches each provider.
    for (int32_t type = 0; type < kExchangeProviderCount; ++type) {
        const auto provider = CreateExchangeProvider(type);
        ASSERT_TRUE(provider);
        EXPECT_EQ(provider->GetName(), ExchangeProviderName(type));
        for (const auto& [pair, entry] : provider->GetPairTable()) {
            // A composite has no ticker of its own to parse; its price comes from two other
            // entries.
            if (entry.IsComposite()) {
                continue;
            }
            SCOPED_TRACE(provider->GetName() + " " + entry.symbol);
            const auto data = provider->ParseTicker(pair, Reply(TickerReply(type, entry.symbol, 100, 102).toStdString()));
            ASSERT_TRUE(data);
            // The transform turns the quoted price into the price of the pair. For an inverted
            // market a bid of 100 becomes 1/100 = 0.01.
            EXPECT_DOUBLE_EQ(data->last_bid, entry.transform(100));
            EXPECT_DOUBLE_EQ(data->last_ask, entry.transform(102));
        }
    }
    // 10 lies just past the ten known types. The name lookup answers with a text, the factory with
    // an empty pointer.
    EXPECT_EQ(ExchangeProviderName(10), "Invalid Provider");
    EXPECT_FALSE(CreateExchangeProvider(10));
    EXPECT_FALSE(CreateExchangeProvider(-1));
}

TEST(ExchangeProviderTest, TableSizesAndGaps) {
    // The sizes count direct and composite entries together, so adding or dropping a pair means
    // changing its number here.
    const std::map<ExchangeProviderType, size_t> sizes = {
        {ExchangeProviderType::Bitfinex, 15}, {ExchangeProviderType::Bitstamp, 10}, {ExchangeProviderType::Bittrex, 12},
        {ExchangeProviderType::Coinbase, 5},  {ExchangeProviderType::Gemini, 9},    {ExchangeProviderType::Huobi, 12},
        {ExchangeProviderType::Kraken, 19},   {ExchangeProviderType::Kucoin, 14},   {ExchangeProviderType::Nonkyc, 9},
        {ExchangeProviderType::Okx, 7}};
    for (const auto& [type, size] : sizes) {
        const auto table = CreateExchangeProvider(int32_t(type))->GetPairTable();
        EXPECT_EQ(table.size(), size) << ExchangeProviderName(int32_t(type));
        EXPECT_FALSE(table.count(CoinsPair::Unknown));
        // No exchange lists this pair, and later tests use it as one that can never be asked for.
        EXPECT_FALSE(table.count(CoinsPair::ORVDAI));
        for (const auto& [pair, entry] : table) {
            if (entry.IsComposite()) {
                // Every component is a direct, enabled entry of the same table.
                for (CoinsPair component : {entry.first_pair, entry.second_pair}) {
                    // ASSERT stops the test here, because at() below would throw for a missing
                    // component.
                    ASSERT_TRUE(table.count(component));
                    // Composites do not nest, which keeps one composite at two requests at most.
                    EXPECT_FALSE(table.at(component).IsComposite());
                    EXPECT_TRUE(table.at(component).enabled);
                }
            }
        }
    }
}

TEST(ExchangeProviderTest, RepliesOfTheWrongShapeGiveNoValue) {
    using T = ExchangeProviderType;
    struct Case {
        T type;
        CoinsPair pair;
        std::string body;
    };
    // The rows go exchange by exchange. Bitfinex refuses nine or eleven elements, a number given
    // as text and an object. Kraken refuses a filled error list, a short price array and a foreign
    // result key. Huobi refuses the wrong channel, a status other than ok and a bid of three
    // elements. Kucoin refuses its code as a number, and Okx a second data element, another
    // instrument type or another symbol.
    const Case cases[] = {
        {T::Bitfinex, CoinsPair::XMRBTC, "[1,2,3,4,5,6,7,8,9]"},
        {T::Bitfinex, CoinsPair::XMRBTC, "[1,2,3,4,5,6,7,8,9,10,11]"},
        {T::Bitfinex, CoinsPair::XMRBTC, R"(["1",2,3,4,5,6,7,8,9,10])"},
        {T::Bitfinex, CoinsPair::XMRBTC, R"({"error": "ratelimit"})"},
        {T::Kraken, CoinsPair::XMRBTC,
         R"({"error":["EGeneral:Too many requests"],"result":{"XXMRXXBT":{"a":["1","1","1"],"b":["1","1","1"]}}})"},
        {T::Kraken, CoinsPair::XMRBTC, R"({"error":[],"result":{"XXMRXXBT":{"a":["1","1"],"b":["1","1","1"]}}})"},
        {T::Kraken, CoinsPair::XMRBTC, R"({"error":[],"result":{"XMRXBT":{"a":["1","1","1"],"b":["1","1","1"]}}})"},
        {T::Huobi, CoinsPair::BTCUSDT,
         R"({"status":"ok","ch":"market.ethusdt.detail.merged","tick":{"bid":[1,2],"ask":[1,2]}})"},
        {T::Huobi, CoinsPair::BTCUSDT,
         R"({"status":"ok","ch":"market.btcusdt.detail.merged","tick":{"bid":[1,2,3],"ask":[1,2]}})"},
        {T::Huobi, CoinsPair::BTCUSDT,
         R"({"status":"error","ch":"market.btcusdt.detail.merged","tick":{"bid":[1,2],"ask":[1,2]}})"},
        {T::Kucoin, CoinsPair::BTCUSDT, R"({"code":"400100","data":{"bestBid":"1","bestAsk":"2"}})"},
        {T::Kucoin, CoinsPair::BTCUSDT, R"({"code":200000,"data":{"bestBid":"1","bestAsk":"2"}})"},
        {T::Okx, CoinsPair::BTCUSDT,
         R"({"code":"0","data":[{"instType":"SPOT","instId":"BTC-USDT","bidPx":"1","askPx":"2"},{}]})"},
        {T::Okx, CoinsPair::BTCUSDT, R"({"code":"0","data":[{"instType":"SWAP","instId":"BTC-USDT","bidPx":"1","askPx":"2"}]})"},
        {T::Okx, CoinsPair::BTCUSDT, R"({"code":"0","data":[{"instType":"SPOT","instId":"ETH-USDT","bidPx":"1","askPx":"2"}]})"},
        {T::Okx, CoinsPair::BTCUSDT, R"({"code":"51001","data":[{"instType":"SPOT","instId":"BTC-USDT","bidPx":"1","askPx":"2"}]})"},
        {T::Bittrex, CoinsPair::BTCUSDT, R"({"symbol":"ETH-USDT","bidRate":"1","askRate":"2"})"},
        // Types and texts that hold no finite number.
        {T::Bitstamp, CoinsPair::BTCUSDT, R"({"bid":1.5,"ask":"2"})"},
        {T::Bitstamp, CoinsPair::BTCUSDT, R"({"bid":"abc","ask":"2"})"},
        {T::Bitstamp, CoinsPair::BTCUSDT, R"({"bid":"","ask":"2"})"},
        {T::Bitstamp, CoinsPair::BTCUSDT, R"({"bid":"inf","ask":"2"})"},
        {T::Bitstamp, CoinsPair::BTCUSDT, R"({"bid":"nan","ask":"2"})"},
        {T::Bitstamp, CoinsPair::BTCUSDT, R"({"bid":"1e999","ask":"2"})"},
        {T::Bitstamp, CoinsPair::BTCUSDT, R"({"bid":"+-1","ask":"2"})"},
        {T::Bitstamp, CoinsPair::BTCUSDT, R"({"bid":"1"})"},
        {T::Bitstamp, CoinsPair::BTCUSDT, "<html>502 Bad Gateway</html>"},
        {T::Bitfinex, CoinsPair::XMRBTC, "[1e999,2,3,4,5,6,7,8,9,10]"},
        // An inverted market quoting zero or less has no price, not an infinite one.
        {T::Coinbase, CoinsPair::USDCUSDT, R"({"bid":"0","ask":"1.0005"})"},
        {T::Coinbase, CoinsPair::USDCUSDT, R"({"bid":"-1","ask":"1.0005"})"},
        // Pairs without an entry.
        {T::Coinbase, CoinsPair::XMRBTC, R"({"bid":"1","ask":"2"})"},
        {T::Bitstamp, CoinsPair::ORVDAI, R"({"bid":"1","ask":"2"})"},
    };
    for (const Case& c : cases) {
        // The rows have no names, so a failure prints the exchange and the body to tell which one
        // it was.
        EXPECT_FALSE(Parse(c.type, c.pair, c.body)) << ExchangeProviderName(int32_t(c.type)) << " " << c.body;
    }
}

TEST(ExchangeProviderTest, AcceptedVariantsAndInversion) {
    using T = ExchangeProviderType;
    // The number 0 and the text "0" are both a success code.
    EXPECT_TRUE(Parse(T::Okx, CoinsPair::BTCUSDT,
                      R"({"code":0,"data":[{"instType":"SPOT","instId":"BTC-USDT","bidPx":"1","askPx":"2"}]})"));
    // A number text is read like the C library reads it: white space first, the longest prefix.
    const auto prefix = Parse(T::Gemini, CoinsPair::BTCUSDT, R"({"bid":" 1.5xyz","ask":"+2e1"})");
    ASSERT_TRUE(prefix);
    EXPECT_DOUBLE_EQ(prefix->last_bid, 1.5);
    // A leading plus and an exponent are accepted: "+2e1" is 2 x 10 = 20.
    EXPECT_DOUBLE_EQ(prefix->last_ask, 20);
    // "USDT-USDC" read for USDCUSDT: each side inverted on its own, not swapped.
    const auto inverse = Parse(T::Coinbase, CoinsPair::USDCUSDT, R"({"bid":"2","ask":"4"})");
    ASSERT_TRUE(inverse);
    // The bid is 1/2 = 0.5 and the ask 1/4 = 0.25, so after inversion the bid lies above the ask.
    // Code using the result cannot count on bid <= ask.
    EXPECT_DOUBLE_EQ(inverse->last_bid, 0.5);
    EXPECT_DOUBLE_EQ(inverse->last_ask, 0.25);
    EXPECT_EQ(MarketData({1.5, 2}).ToString(), "MarketData: last_bid = 1.5, last_ask = 2");
    // Divide gives 0 for a divisor that is zero, negative or NaN. Inverse(0) gives NaN instead,
    // which is not a finite number and so fits the refused Coinbase quotes above.
    EXPECT_EQ(Divide(100, 0), 0.0);
    EXPECT_EQ(Divide(100, -1), 0.0);
    EXPECT_EQ(Divide(100, std::nan("")), 0.0);
    EXPECT_TRUE(std::isnan(Inverse(0)));
}

// The providers against a local server standing in for the exchanges.
class ProviderNetworkTest : public ::testing::Test {
protected:
    // Prepares the ticker reply for one pair and returns the path it is served at, so a test can
    // compare that with what the server received. A status other than 200 sends the same kind of
    // body under an error.
    std::string Serve(ExchangeProviderType type, CoinsPair pair, double bid, double ask, int status = 200) {
        return exchanges_.Serve(type, pair, bid, ask, status);
    }
    std::shared_ptr<IExchangeProvider> Provider(ExchangeProviderType type) { return exchanges_.Provider(type); }

    ExchangeStandIn exchanges_;
    // Points into exchanges_, which therefore has to be declared first: members are initialized in
    // the order of their declaration.
    LocalHttpsServer* server_ = &exchanges_.Server();
};

TEST_F(ProviderNetworkTest, EveryExchangeIsAskedAtItsPathAndRead) {
    // One pair shows how far the symbols differ: BTC/USDT is tBTCUST at Bitfinex, XBTUSDT at
    // Kraken, BTC_USDT at Nonkyc and lower-case btcusdt at Bitstamp, Gemini and Huobi.
    const std::map<ExchangeProviderType, std::string> paths = {
        {ExchangeProviderType::Bitfinex, "/v2/ticker/tBTCUST"},
        {ExchangeProviderType::Bitstamp, "/api/v2/ticker/btcusdt"},
        {ExchangeProviderType::Bittrex, "/v3/markets/BTC-USDT/ticker"},
        {ExchangeProviderType::Coinbase, "/products/BTC-USDT/ticker"},
        {ExchangeProviderType::Gemini, "/v1/pubticker/btcusdt"},
        {ExchangeProviderType::Huobi, "/market/detail/merged?symbol=btcusdt"},
        {ExchangeProviderType::Kraken, "/0/public/Ticker?pair=XBTUSDT"},
        {ExchangeProviderType::Kucoin, "/api/v1/market/orderbook/level1?symbol=BTC-USDT"},
        {ExchangeProviderType::Nonkyc, "/api/v2/ticker/BTC_USDT"},
        {ExchangeProviderType::Okx, "/api/v5/market/ticker?instId=BTC-USDT&instType=SPOT"},
    };
    for (const auto& [type, path] : paths) {
        // Bid and ask differ, so a provider that mixed up the two sides would fail below.
        EXPECT_EQ(Serve(type, CoinsPair::BTCUSDT, 42000.5, 42001.5), path);
        const auto data = Provider(type)->GetMarketData(CoinsPair::BTCUSDT);
        ASSERT_TRUE(data) << ExchangeProviderName(int32_t(type));
        EXPECT_DOUBLE_EQ(data->last_bid, 42000.5);
        EXPECT_DOUBLE_EQ(data->last_ask, 42001.5);
        // Exactly one request: a successful answer is not asked for twice.
        EXPECT_EQ(server_->CountPath(QByteArray::fromStdString(path)), 1);
    }
    // Ten exchanges with one request each, so nothing was sent besides the paths counted above.
    EXPECT_EQ(server_->Requests().size(), 10);
    // The default headers of the requester reached the server.
    EXPECT_EQ(server_->Requests().front().headers.value("content-type"), "application/json");
}

TEST_F(ProviderNetworkTest, CompositesAskFirstThenSecond) {
    const auto bitfinex = Provider(ExchangeProviderType::Bitfinex);
    // The first component fails: the second is never asked.
    const std::string second = Serve(ExchangeProviderType::Bitfinex, CoinsPair::ETHUSDT, 2000, 2001);
    EXPECT_FALSE(bitfinex->GetMarketData(CoinsPair::XMRETH));
    // The first component was really asked, so the empty result comes from its failure and not
    // from a missing entry.
    EXPECT_EQ(server_->CountPath("/v2/ticker/tXMRUST"), 1);
    EXPECT_EQ(server_->CountPath(QByteArray::fromStdString(second)), 0);

    // Drops the requests of the failed try, because the checks below count and order only those of
    // the next one. The reply for ETHUSDT stays in place.
    server_->ClearRequests();
    const std::string first = Serve(ExchangeProviderType::Bitfinex, CoinsPair::XMRUSDT, 150, 151);
    const auto xmreth = bitfinex->GetMarketData(CoinsPair::XMRETH);
    ASSERT_TRUE(xmreth);
    // Bid is divided by bid and ask by ask: 150 / 2000 = 0.075, and 151 / 2001 is about 0.0755.
    EXPECT_DOUBLE_EQ(xmreth->last_bid, 0.075);
    EXPECT_DOUBLE_EQ(xmreth->last_ask, 151.0 / 2001);
    const auto requests = server_->Requests();
    // ASSERT, because the two elements are read by index below.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path.toStdString(), first);
    EXPECT_EQ(requests[1].path.toStdString(), second);

    // Multiply over an inverted market: XMRDAI = XMRUSDT x 1/"daiusdt".
    Serve(ExchangeProviderType::Huobi, CoinsPair::XMRUSDT, 150, 151);
    // These are the raw quotes of the daiusdt market; the provider inverts them when it reads the
    // reply.
    Serve(ExchangeProviderType::Huobi, CoinsPair::USDTDAI, 0.999, 1.001);
    const auto xmrdai = Provider(ExchangeProviderType::Huobi)->GetMarketData(CoinsPair::XMRDAI);
    ASSERT_TRUE(xmrdai);
    // 150 x 1/0.999 is about 150.15 for the bid, and 151 x 1/1.001 about 150.85 for the ask.
    EXPECT_DOUBLE_EQ(xmrdai->last_bid, 150 / 0.999);
    EXPECT_DOUBLE_EQ(xmrdai->last_ask, 151 / 1.001);

    // A divisor of zero gives 0 for that side, which the index drops.
    Serve(ExchangeProviderType::Nonkyc, CoinsPair::XMRUSDT, 150, 151);
    // XMRORV is XMRUSDT divided by this market. A bid of 0 is still a readable number in a market
    // that is not inverted, so the reply is accepted and the zero reaches the division.
    exchanges_.ServePath("/api/v2/ticker/ORV_USDT", TestHttpReply::Of(200, R"({"bid":"0","ask":"0.0126"})"));
    const auto xmrorv = Provider(ExchangeProviderType::Nonkyc)->GetMarketData(CoinsPair::XMRORV);
    ASSERT_TRUE(xmrorv);
    // Compared exactly, since this 0 is the fixed answer of Divide and not a rounded quotient. The
    // ask is computed as usual, so one bad side does not void the other.
    EXPECT_EQ(xmrorv->last_bid, 0.0);
    EXPECT_DOUBLE_EQ(xmrorv->last_ask, 151 / 0.0126);
}

TEST_F(ProviderNetworkTest, DisabledAndMissingEntriesSendNothing) {
    // Two Gemini markets get replies, so a request sent to them would be answered and would then
    // show up in the server's list.
    Serve(ExchangeProviderType::Gemini, CoinsPair::USDCUSD, 1, 1);
    Serve(ExchangeProviderType::Gemini, CoinsPair::DAIUSD, 1, 1);
    EXPECT_FALSE(Provider(ExchangeProviderType::Gemini)->GetMarketData(CoinsPair::BTCDAI));
    EXPECT_FALSE(Provider(ExchangeProviderType::Gemini)->GetMarketData(CoinsPair::USDCDAI));
    EXPECT_FALSE(Provider(ExchangeProviderType::Bittrex)->GetMarketData(CoinsPair::USDCDAI));
    EXPECT_FALSE(Provider(ExchangeProviderType::Coinbase)->GetMarketData(CoinsPair::XMRBTC));
    // The same must hold for each provider, as neither pair is in any of the tables.
    for (int32_t type = 0; type < kExchangeProviderCount; ++type) {
        const auto provider = Provider(ExchangeProviderType(type));
        EXPECT_FALSE(provider->GetMarketData(CoinsPair::Unknown));
        EXPECT_FALSE(provider->GetMarketData(CoinsPair::ORVDAI));
    }
    // One check covers all the calls above: they were turned down before anything was sent.
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(ProviderNetworkTest, ErrorStatusWithATickerBodyStillCounts) {
    // The 503 goes out with a normal ticker body. The provider judges the reply by its body, so
    // the price is still read.
    Serve(ExchangeProviderType::Kraken, CoinsPair::XMRBTC, 0.0031, 0.00311, 503);
    const auto data = Provider(ExchangeProviderType::Kraken)->GetMarketData(CoinsPair::XMRBTC);
    ASSERT_TRUE(data);
    EXPECT_DOUBLE_EQ(data->last_bid, 0.0031);
}

TEST_F(ProviderNetworkTest, AHungExchangeIsGivenUpAtTheTimeLimit) {
    const std::string path = Serve(ExchangeProviderType::Okx, CoinsPair::BTCUSDT, 1, 2);
    // Replaces the ticker just served at this path. Serve was called mainly to learn the path.
    exchanges_.ServePath(path, TestHttpReply::Hang());
    const auto okx = Provider(ExchangeProviderType::Okx);
    // The limit is in milliseconds and has to be set before the call, which blocks until the reply
    // or the limit comes.
    okx->SetRequestTimeout(700);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(okx->GetMarketData(CoinsPair::BTCUSDT));
    // The lower bound leaves 50 ms of slack under the limit of 700 for timer rounding. The upper
    // one allows for a slow machine but still catches a limit that is not applied.
    EXPECT_GE(clock.elapsed(), 650);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(ProviderNetworkTest, AnUntrustedCertificateIsRefused) {
    Serve(ExchangeProviderType::Bitstamp, CoinsPair::BTCUSDT, 1, 2);
    auto provider = Provider(ExchangeProviderType::Bitstamp);
    // With an empty list no authority vouches for the local server's certificate, so the TLS
    // handshake fails.
    provider->SetCaCertificates({});
    EXPECT_FALSE(provider->GetMarketData(CoinsPair::BTCUSDT));
    // The ticker was ready to be served, yet no HTTP request arrived: the connection ended before
    // one could be sent.
    EXPECT_TRUE(server_->Requests().empty());
}
}  // namespace velkor::test::exchange_provider_test
