/*
 * Asks an exchange API for a coin's asset data, ticker or candles, and rebuilds each reply in the
 * "market_data" and "market_chart" layout that the finance API request also hands to MarketInfo.
 * The kind picks the URL when sending and the fields to read when parsing. Numbers arrive as text,
 * so they pass through one helper before they are stored. A reply that lacks a needed field is
 * refused as a whole, and the caller's record then stays as it was.
 */
#include "core/quotes/QuotesRequestNonkyc.h"

#include "app/utils/TextUtils.h"
#include "core/quotes/QuotesManager.h"

#include <QNetworkRequest>

#include <nlohmann/json.hpp>

#include <cmath>

namespace velkor::core::quotes {

namespace {

// The member `key` as a number text; empty when missing, not text or not a finite number.
std::optional<double> NumberText(const nlohmann::json& reply, const char* key) {
    // Only a JSON string is accepted: "1.5" is read, while a bare 1.5 counts as missing, just like
    // an absent key.
    const auto found = reply.find(key);
    if (found == reply.end() || !found->is_string()) {
        return std::nullopt;
    }
    return utils::ReadLeadingDouble(found->get_ref<const std::string&>());
}

}  // namespace

void QuotesRequestNonkyc::SetRequestParams(QNetworkRequest& request) {
    const QString host = manager_->GetEndpoints().nonkyc_api_url;
    if (kind_ == Asset) {
        // The asset is looked up by the part before the slash alone: "orv/usd" asks for "ORV".
        // Without a slash there is no such part, and the request is left without URL and kind.
        const std::string::size_type slash = symbol_.find('/');
        if (slash == std::string::npos) {
            return;
        }
        const QString base = QString::fromStdString(symbol_.substr(0, slash)).toUpper();
        SetUrl(request, QUrl(host + "/api/v2/asset/getbyticker/" + QString::fromLatin1(QUrl::toPercentEncoding(base))));
        return;
    }
    // The USD pair is requested as the USDT market, but symbol_ itself is unchanged, so the parsed
    // record still carries "ORV/USD".
    const std::string market = symbol_ == "ORV/USD" ? "ORV/USDT" : symbol_;
    // Encoding turns the slash into %2F, which keeps the market one path segment: "ORV/USDT"
    // becomes "ORV%2FUSDT". Upper-casing afterwards is harmless to the escapes, whose hex digits
    // may have either case.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(market))).toUpper();
    if (kind_ == Quote) {
        SetUrl(request, QUrl(host + "/api/v2/ticker/" + encoded));
    } else {
        SetUrl(request, QUrl(host + "/api/v2/market/candles?symbol=" + encoded +
                             "&&resolution=5&countBack=288&firstDataRequest=1"));
    }
}

bool QuotesRequestNonkyc::ParseReply(int kind, const nlohmann::json& reply, MarketInfo& out) {
    if (!reply.is_object()) {
        return false;
    }
    nlohmann::json data;
    if (kind == Asset) {
        const auto usdValue = NumberText(reply, "usdValue");
        const auto circulation = NumberText(reply, "circulation");
        // The product is tested as well as the factors, because two finite numbers can overflow:
        // 1e200 times 1e200 is infinite, which JSON cannot express.
        if (!usdValue || !circulation || !std::isfinite(*usdValue * *circulation)) {
            return false;
        }
        // Market capitalisation is computed here from price and supply: "0.5" and "2000000" give
        // 1000000.
        data["market_data"]["marketCap"]["raw"] = *usdValue * *circulation;
    } else if (kind == Quote) {
        const auto volume = NumberText(reply, "usd_volume_est");
        const auto price = NumberText(reply, "last_price");
        const auto change = reply.find("change_percent");
        if (!volume || !price || change == reply.end() || !change->is_string()) {
            return false;
        }
        // Numbers go under "raw"; the change stays the service's own text and goes under "fmt",
        // which is why it is only checked for being a string.
        data["market_data"]["regularMarketPrice"]["raw"] = *price;
        data["market_data"]["volume24Hr"]["raw"] = *volume;
        data["market_data"]["regularMarketChangePercent"]["fmt"] = *change;
    } else if (kind == Chart) {
        const auto bars = reply.find("bars");
        // An empty list is refused like a missing one, so a reply without candles never replaces
        // the caller's record.
        if (bars == reply.end() || !bars->is_array() || bars->empty()) {
            return false;
        }
        data["market_chart"]["bars"] = *bars;
    } else {
        return false;
    }
    // Reached only when every needed field was found; the record is replaced whole, not merged
    // with what it held.
    out = MarketInfo(symbol_, std::move(data));
    return true;
}

}  // namespace velkor::core::quotes
