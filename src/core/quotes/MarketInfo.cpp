/*
 * Reads single figures out of a JSON quote record by fixed member paths, giving an empty result
 * instead of throwing when a member is missing or has the wrong type. The getters share one path
 * walker and one number check. The document is held through a shared pointer to const, so copies
 * of a record share it, and merging builds a new document instead of changing the shared one.
 */
#include "core/quotes/MarketInfo.h"

#include "app/utils/TextUtils.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace velkor::core::quotes {

namespace {

const nlohmann::json& NullJson() {
    // Static because GetData returns a reference, which has to outlive the call.
    static const nlohmann::json null;
    return null;
}

// The member at `path`; null when a member is missing or a step is not an object.
const nlohmann::json* Walk(const nlohmann::json& json, std::initializer_list<const char*> path) {
    const nlohmann::json* at = &json;
    for (const char* key : path) {
        if (!at->is_object()) {
            return nullptr;
        }
        const auto found = at->find(key);
        if (found == at->end()) {
            return nullptr;
        }
        // The pointer leads into the caller's document and is valid only while that document
        // lives.
        at = &*found;
    }
    return at;
}

std::optional<double> FiniteNumber(const nlohmann::json* value) {
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    const double number = value->get<double>();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// Every element of `series` that is a finite number, in order.
std::vector<double> Numbers(const nlohmann::json& series) {
    std::vector<double> numbers;
    for (const nlohmann::json& value : series) {
        // Skipped elements leave no gap, so positions need not match the source: [1, null, 3]
        // gives [1, 3].
        if (const auto number = FiniteNumber(&value)) {
            numbers.push_back(*number);
        }
    }
    return numbers;
}

}  // namespace

MarketInfo::MarketInfo() = default;

MarketInfo::MarketInfo(std::string symbol, nlohmann::json data)
    : symbol_(std::move(symbol)), data_(std::make_shared<const nlohmann::json>(std::move(data))) {}

const nlohmann::json& MarketInfo::GetData() const {
    return data_ ? *data_ : NullJson();
}

std::optional<double> MarketInfo::GetPrice() const {
    return FiniteNumber(Walk(GetData(), {"market_data", "regularMarketPrice", "raw"}));
}

std::optional<double> MarketInfo::GetMarketCap() const {
    return FiniteNumber(Walk(GetData(), {"market_data", "marketCap", "raw"}));
}

std::optional<double> MarketInfo::GetVolume24h() const {
    return FiniteNumber(Walk(GetData(), {"market_data", "volume24Hr", "raw"}));
}

std::optional<double> MarketInfo::GetChangePercent() const {
    const nlohmann::json* text = Walk(GetData(), {"market_data", "regularMarketChangePercent", "fmt"});
    if (text == nullptr || !text->is_string()) {
        return std::nullopt;
    }
    const std::string& fmt = text->get_ref<const std::string&>();
    // Cuts at the first character that cannot belong to a plain decimal: "+2.35%" leaves "+2.35",
    // and "1,234%" leaves "1". When nothing is found, npos keeps the whole text.
    const std::string run = fmt.substr(0, fmt.find_first_not_of("+-.0123456789"));
    return utils::ReadLeadingDouble(run);
}

std::optional<std::vector<double>> MarketInfo::GetChart() const {
    const nlohmann::json* chart = Walk(GetData(), {"market_chart"});
    if (chart == nullptr || !chart->is_object()) {
        return std::nullopt;
    }
    // The presence of "indicators" alone decides the layout: if its contents are malformed the
    // result is empty, and "bars" is not tried.
    if (chart->contains("indicators")) {
        const nlohmann::json* quote = Walk(*chart, {"indicators", "quote"});
        if (quote == nullptr || !quote->is_array() || quote->empty()) {
            return std::nullopt;
        }
        const nlohmann::json* close = Walk((*quote)[0], {"close"});
        if (close == nullptr || !close->is_array()) {
            return std::nullopt;
        }
        // A close array without usable numbers gives an empty vector, not an empty optional.
        return Numbers(*close);
    }
    const nlohmann::json* bars = Walk(*chart, {"bars"});
    if (bars == nullptr || !bars->is_array() || bars->empty()) {
        return std::nullopt;
    }
    // Bars without a finite close are dropped; if all are, the result is an empty vector.
    std::vector<double> closes;
    for (const nlohmann::json& bar : *bars) {
        if (const auto close = FiniteNumber(Walk(bar, {"close"}))) {
            closes.push_back(*close);
        }
    }
    return closes;
}

bool MarketInfo::IsValid() const {
    return GetData().is_object();
}

void MarketInfo::Merge(const MarketInfo& other) {
    nlohmann::json merged = GetData();
    // Null members in the patch delete members here, and arrays are replaced whole. A patch that
    // is not an object replaces the entire document, so a record without data would turn this one
    // into null.
    merged.merge_patch(other.GetData());
    // Only this object's pointer moves to the new document; earlier copies keep the old one.
    data_ = std::make_shared<const nlohmann::json>(std::move(merged));
}

}  // namespace velkor::core::quotes
