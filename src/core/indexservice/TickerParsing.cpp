/*
 * Turns ticker reply bodies into quotes for the exchange providers. Read drives the work: it looks
 * up the pair, parses the body, lets the provider's reader find the two prices and transforms
 * them, and a failure at any step ends in an empty result. The small helpers check a value's type
 * before touching it, so readers can walk JSON of unexpected shape without exceptions.
 */
#include "core/indexservice/TickerParsing.h"

#include "app/utils/TextUtils.h"

#include <cmath>

namespace velkor::core::indexservice::ticker {

// With exceptions switched off, the parser marks malformed input, an empty body included, as
// discarded.
std::optional<nlohmann::json> ParseBody(const std::string& body) {
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

// Takes strings only; a price sent as a JSON number gives nothing.
std::optional<double> NumberText(const nlohmann::json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    return utils::ReadLeadingDouble(value.get_ref<const std::string&>());
}

std::optional<double> Number(const nlohmann::json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

// The pointer leads into `value` and lasts no longer than it. A key holding null gives a pointer
// to that null, not nullptr.
const nlohmann::json* Member(const nlohmann::json& value, const char* key) {
    if (!value.is_object()) {
        return nullptr;
    }
    const auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
}

std::optional<std::pair<double, double>> NumberTexts(const nlohmann::json& object, const char* bidKey,
                                                     const char* askKey) {
    const nlohmann::json* bidText = Member(object, bidKey);
    const std::optional<double> bid = bidText ? NumberText(*bidText) : std::nullopt;
    if (!bid) {
        return std::nullopt;
    }
    const nlohmann::json* askText = Member(object, askKey);
    const std::optional<double> ask = askText ? NumberText(*askText) : std::nullopt;
    if (!ask) {
        return std::nullopt;
    }
    return std::make_pair(*bid, *ask);
}

// The type check matters because size() is 0 for null and 1 for a plain number or string.
bool IsArrayOf(const nlohmann::json& value, size_t size) {
    return value.is_array() && value.size() == size;
}

std::optional<MarketData> Transformed(const ExchangePairInfo& entry, double bid, double ask) {
    const MarketData data{entry.transform(bid), entry.transform(ask)};
    // Checked after the transform, since a reciprocal turns a price of 0 into infinity.
    if (!std::isfinite(data.last_bid) || !std::isfinite(data.last_ask)) {
        return std::nullopt;
    }
    return data;
}

std::optional<MarketData> Read(const ExchangePairTable& table, CoinsPair pair, const std::string& body,
                               const PriceReader& read) {
    // Looked up before parsing, so a pair the exchange does not price costs no JSON work.
    const auto entry = table.find(pair);
    if (entry == table.end()) {
        return std::nullopt;
    }
    const std::optional<nlohmann::json> json = ParseBody(body);
    if (!json) {
        return std::nullopt;
    }
    // `json` outlives this call, which keeps the pointers the reader gets from Member valid.
    const Prices prices = read(*json, entry->second);
    if (!prices) {
        return std::nullopt;
    }
    return Transformed(entry->second, prices->first, prices->second);
}

std::optional<MarketData> ParseBidAskObject(const ExchangePairTable& table, CoinsPair pair,
                                            const std::string& body) {
    return Read(table, pair, body,
                [](const nlohmann::json& json, const ExchangePairInfo&) { return NumberTexts(json, "bid", "ask"); });
}

}  // namespace velkor::core::indexservice::ticker
