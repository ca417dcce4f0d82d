/*
 * Builds finance API queries for a symbol and lifts the useful part out of the replies, which wrap
 * their content in a section holding a "result" array. The crumb and the base address are read
 * from the manager at each call, so a request made ready later uses the values current then.
 * Parsing takes the first result and stores it under "market_data" or "market_chart", leaving the
 * caller's record alone on failure.
 */
#include "core/quotes/QuotesRequestYahoo.h"

#include "app/utils/TextUtils.h"
#include "core/quotes/QuotesManager.h"

#include <QNetworkRequest>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace velkor::core::quotes {

namespace {

// The first element of the non-empty array `container`[`key`]["result"]; null otherwise.
const nlohmann::json* FirstResult(const nlohmann::json& reply, const char* key) {
    // Each level is checked for its type before it is entered, so a null section or a null
    // "result" gives a null pointer instead of an exception.
    const auto section = reply.find(key);
    if (section == reply.end() || !section->is_object()) {
        return nullptr;
    }
    const auto result = section->find("result");
    if (result == section->end() || !result->is_array() || result->empty()) {
        return nullptr;
    }
    // Points into `reply` itself, so it is valid only while that document lives and is unchanged;
    // the callers copy from it at once.
    return &(*result)[0];
}

}  // namespace

void QuotesRequestYahoo::SetRequestParams(QNetworkRequest& request) {
    // The service's spelling has a dash and lower case: "BTC/USD" becomes "btc-usd". This works on
    // a copy, because symbol_ is what names the parsed record.
    std::string serviceSymbol = symbol_;
    std::replace(serviceSymbol.begin(), serviceSymbol.end(), '/', '-');
    serviceSymbol = utils::ToLower(serviceSymbol);
    // The crumb comes from the service's reply: encoded, it can only ever be the parameter's value.
    const QByteArray crumb = QUrl::toPercentEncoding(manager_->GetCrumb());
    const QByteArray symbol = QUrl::toPercentEncoding(QString::fromStdString(serviceSymbol), "-");
    const QByteArray path = kind_ == Quote ? "/v10/finance/quoteSummary/" + symbol + "?modules=price&crumb=" + crumb
                                           : "/v8/finance/chart/" + symbol + "?interval=5m&rang=1d&crumb=" + crumb;
    SetUrl(request, QUrl(manager_->GetEndpoints().finance_api_url + QString::fromLatin1(path)));
}

bool QuotesRequestYahoo::ParseReply(int kind, const nlohmann::json& reply, MarketInfo& out) {
    if (!reply.is_object()) {
        return false;
    }
    if (kind == Asset || kind == Quote) {
        const nlohmann::json* first = FirstResult(reply, "quoteSummary");
        // The presence of "price" is tested first because at() below throws when the key is
        // missing.
        if (first == nullptr || !first->is_object() || !first->contains("price")) {
            return false;
        }
        // The nested braces make a JSON object with one member, "market_data", holding a copy of
        // the price section.
        out = MarketInfo(symbol_, {{"market_data", first->at("price")}});
        return true;
    }
    if (kind == Chart) {
        const nlohmann::json* first = FirstResult(reply, "chart");
        if (first == nullptr) {
            return false;
        }
        // For a chart the whole first result is stored, not one member of it as for the summary.
        out = MarketInfo(symbol_, {{"market_chart", *first}});
        return true;
    }
    return false;
}

}  // namespace velkor::core::quotes
