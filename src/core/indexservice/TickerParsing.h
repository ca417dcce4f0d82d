#pragma once

// Reading exchange ticker replies, which come from outside and are checked before any value is
// taken from them. For the provider sources only: it brings in the JSON library.

#include "core/indexservice/ExchangePairInfo.h"
#include "core/indexservice/MarketData.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace velkor::core::indexservice::ticker {

// The body parsed as JSON; empty when it is not JSON.
std::optional<nlohmann::json> ParseBody(const std::string& body);

// A JSON string holding a decimal number: leading white space skipped, the longest valid prefix
// read, independent of the process locale. Empty for another type, a text without a number, or
// a value that is not finite.
std::optional<double> NumberText(const nlohmann::json& value);

// A JSON number (integer or floating). Empty for another type.
std::optional<double> Number(const nlohmann::json& value);

// The member `key` of an object; null when `value` is not an object or has no such member.
const nlohmann::json* Member(const nlohmann::json& value, const char* key);

// The number texts under `bidKey` and `askKey` of an object, the bid read first; empty when
// either is missing or holds no number.
std::optional<std::pair<double, double>> NumberTexts(const nlohmann::json& object, const char* bidKey,
                                                     const char* askKey);

// True when `value` is an array of exactly `size` elements.
bool IsArrayOf(const nlohmann::json& value, size_t size);

// The entry's transform applied to the bid and to the ask; empty when either is not finite.
std::optional<MarketData> Transformed(const ExchangePairInfo& entry, double bid, double ask);

using Prices = std::optional<std::pair<double, double>>;
// Reads the bid and the ask out of a parsed reply for one table entry; empty when the reply does
// not pass the exchange's checks.
using PriceReader = std::function<Prices(const nlohmann::json& reply, const ExchangePairInfo& entry)>;

// The common steps of every parser: the pair's entry, the body as JSON, the exchange's own
// `read`, then the entry's transform. Empty at the first step that fails.
std::optional<MarketData> Read(const ExchangePairTable& table, CoinsPair pair, const std::string& body,
                               const PriceReader& read);

// The shape shared by several exchanges: an object with number texts "bid" and "ask".
std::optional<MarketData> ParseBidAskObject(const ExchangePairTable& table, CoinsPair pair,
                                            const std::string& body);

}  // namespace velkor::core::indexservice::ticker
