/*
 * Builds canned ticker bodies in ten exchange formats and serves them from one local HTTPS server,
 * so tests can price pairs without reaching the exchanges. A quote becomes JSON in TickerReply,
 * then lands in a map keyed by request path, which the server's handler looks up for each request.
 * Writers and the handler share one lock, so replies can be changed while the server runs. Ticker
 * paths are taken from the providers themselves, which puts a reply where the client will ask for
 * it.
 */
#include "ExchangeReplies.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include <sstream>

namespace velkor::test {

namespace {

// Twelve significant digits keep a quote such as 0.00251234567 whole, where the stream's default
// of six would send 0.00251235, and still drop the binary noise of the midpoint division. Values
// under 0.0001 come out in exponent form: 0.00001 is sent as 1e-05.
std::string Text(double value) {
    std::ostringstream out;
    out.precision(12);
    out << value;
    return out.str();
}

}  // namespace

QByteArray TickerReply(int provider, const std::string& symbol, double bid, double ask) {
    using nlohmann::json;
    // The last price is the midpoint, so a bid of 0.0129 and an ask of 0.0131 give 0.013 whether a
    // reader uses last or averages the two sides.
    const double last = (bid + ask) / 2;
    json reply;
    switch (provider) {
        case 0:  // [BID, BID_SIZE, ASK, ASK_SIZE, DAILY_CHANGE, DAILY_CHANGE_RELATIVE, LAST_PRICE, VOLUME, HIGH, LOW]
            reply = json::array({bid, 25.3, ask, 30.1, -0.5, -0.0032, last, 1234.5, ask * 1.02, bid * 0.98});
            break;
        case 1:  // Bitstamp
            reply = {{"timestamp", "1702468800"}, {"open", Text(last)}, {"high", Text(ask)}, {"low", Text(bid)},
                     {"last", Text(last)},        {"volume", "123.45"}, {"vwap", Text(last)}, {"bid", Text(bid)},
                     {"ask", Text(ask)},          {"side", "0"},        {"open_24", Text(last)},
                     {"percent_change_24", "1.23"}};
            break;
        case 2:  // Bittrex
            reply = {{"symbol", symbol}, {"lastTradeRate", Text(last)}, {"bidRate", Text(bid)}, {"askRate", Text(ask)}};
            break;
        case 3:  // Coinbase
            reply = {{"ask", Text(ask)},  {"bid", Text(bid)},   {"volume", "2087.41"},
                     {"trade_id", 86326522}, {"price", Text(last)}, {"size", "0.0153"},
                     {"time", "2023-12-13T12:00:00.000000Z"}, {"rfq_volume", "12.5"}};
            break;
        case 4:  // Gemini
            reply = {{"bid", Text(bid)},
                     {"ask", Text(ask)},
                     {"volume", {{"BTC", "1234.5"}, {"USD", "2776543.2"}, {"timestamp", 1702468800000LL}}},
                     {"last", Text(last)}};
            break;
        case 5:  // Huobi
            // Prices go out as bare numbers here, without the rounding in Text.
            reply = {{"ch", "market." + symbol + ".detail.merged"},
                     {"status", "ok"},
                     {"ts", 1702468800000LL},
                     {"tick",
                      {{"id", 311869842695LL}, {"version", 311869842695LL}, {"open", last}, {"close", last},
                       {"low", bid}, {"high", ask}, {"amount", 1200.5}, {"vol", 180000.2}, {"count", 8812},
                       {"bid", {bid, 2.5}}, {"ask", {ask, 1.1}}}}};
            break;
        case 6:  // Kraken
            // A braced list turns into a JSON object only if each element is itself a pair
            // starting with a string. That is why the two plain strings under "c" stay an array
            // while the list of lettered pairs becomes an object. The empty error list needs
            // json::array() to be sent as [].
            reply = {{"error", json::array()},
                     {"result",
                      {{symbol,
                        {{"a", {Text(ask), "12", "12.000"}},
                         {"b", {Text(bid), "3", "3.000"}},
                         {"c", {Text(last), "0.5"}},
                         {"v", {"120.5", "340.2"}},
                         {"p", {Text(last), Text(last)}},
                         {"t", {412, 1203}},
                         {"l", {Text(bid), Text(bid)}},
                         {"h", {Text(ask), Text(ask)}},
                         {"o", Text(last)}}}}}};
            break;
        case 7:  // Kucoin
            reply = {{"code", "200000"},
                     {"data",
                      {{"time", 1702468800000LL}, {"sequence", "1550467"}, {"price", Text(last)}, {"size", "0.1"},
                       {"bestBid", Text(bid)}, {"bestBidSize", "1.2"}, {"bestAsk", Text(ask)},
                       {"bestAskSize", "0.8"}}}};
            break;
        case 8:  // Nonkyc
            reply = {{"ticker_id", symbol},      {"last_price", Text(last)}, {"base_volume", "5123.1"},
                     {"target_volume", "64.2"},  {"bid", Text(bid)},         {"ask", Text(ask)},
                     {"high", Text(ask)},        {"low", Text(bid)},         {"change_percent", "2.35"},
                     {"usd_volume_est", "64.2"}};
            break;
        case 9:  // Okx
            reply = {{"code", "0"},
                     {"msg", ""},
                     {"data", json::array({{{"instType", "SPOT"}, {"instId", symbol}, {"last", Text(last)},
                                            {"lastSz", "0.1"}, {"askPx", Text(ask)}, {"askSz", "1.2"},
                                            {"bidPx", Text(bid)}, {"bidSz", "0.5"}, {"open24h", Text(last)},
                                            {"high24h", Text(ask)}, {"low24h", Text(bid)}, {"volCcy24h", "1000"},
                                            {"vol24h", "10"}, {"ts", "1702468800000"}, {"sodUtc0", Text(last)},
                                            {"sodUtc8", Text(last)}}})}};
            break;
        // A number outside 0 to 9 leaves the reply null, and the body is then the text null.
        default:
            break;
    }
    return QByteArray::fromStdString(reply.dump());
}

ExchangeStandIn::ExchangeStandIn() : certificates_(TestCertificates::Make()) {
    // The handler uses lock_ and replies_ through this. The header declares server_ after both, so
    // it is destroyed first and they outlive it.
    server_ = std::make_unique<LocalHttpsServer>(certificates_, [this](const TestHttpRequest& request) {
        std::lock_guard guard(lock_);
        // The match is exact and includes the query string. The reply is copied out while the lock
        // is still held.
        const auto found = replies_.find(request.path.toStdString());
        return found == replies_.end() ? TestHttpReply::Of(404, R"({"message":"NotFound"})") : found->second;
    });
    if (!server_->Start()) {
        throw std::runtime_error("the exchange stand-in cannot listen");
    }
}

std::string ExchangeStandIn::Serve(core::indexservice::ExchangeProviderType type, core::indexservice::CoinsPair pair,
                                   double bid, double ask, int status) {
    // The enum's value picks both the provider and the case in TickerReply, so the two numberings
    // must stay aligned.
    const auto provider = core::indexservice::CreateExchangeProvider(int32_t(type));
    const std::string symbol = provider->GetPairTable().at(pair).symbol;
    return Serve(type, pair, TestHttpReply::Of(status, TickerReply(int32_t(type), symbol, bid, ask)));
}

std::string ExchangeStandIn::Serve(core::indexservice::ExchangeProviderType type, core::indexservice::CoinsPair pair,
                                   TestHttpReply reply) {
    const std::string path = core::indexservice::CreateExchangeProvider(int32_t(type))->GetTickerRequest(pair)->path;
    ServePath(path, std::move(reply));
    return path;
}

void ExchangeStandIn::ServePath(const std::string& path, TestHttpReply reply) {
    std::lock_guard guard(lock_);
    // Serving a path again replaces its earlier reply, which lets a test change a quote between
    // cycles.
    replies_[path] = std::move(reply);
}

std::shared_ptr<core::indexservice::IExchangeProvider> ExchangeStandIn::Provider(
    core::indexservice::ExchangeProviderType type) const {
    auto provider = core::indexservice::CreateExchangeProvider(int32_t(type));
    // The address comes from the running server, so the provider is useful only while this object
    // lives.
    provider->SetBaseUrl(server_->BaseUrl().toStdString());
    provider->SetCaCertificates({certificates_.ca});
    return provider;
}

}  // namespace velkor::test
