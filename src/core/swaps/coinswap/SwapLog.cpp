/*
 * Converts one step log entry to JSON and back, with a reader that accepts missing keys but not
 * malformed pairs.
 */
#include "core/swaps/coinswap/SwapLog.h"

#include "core/swaps/coinswap/JsonNumbers.h"

#include <nlohmann/json.hpp>

namespace velkor::core::swaps::coinswap {

using json = nlohmann::json;

void SwapLogToJson(json& out, const SwapLog& entry) {
    // Each pair becomes a two-element array, not an object member, so the order and repeated keys
    // survive: ("a", "1") then ("a", "2") gives [["a","1"],["a","2"]].
    json pairs = json::array();
    for (const auto& [key, value] : entry.meta_data) {
        pairs.push_back(json::array({key, value}));
    }
    out = json::object();
    out["log"] = entry.log;
    out["meta_data"] = {{"data", std::move(pairs)}};
    out["state"] = entry.state;
    out["timestamp"] = entry.timestamp;
}

SwapLog SwapLogFromJson(const json& in) {
    SwapLog entry;
    if (!in.is_object()) {
        return entry;
    }
    if (const auto state = in.find("state"); state != in.end()) {
        entry.state = JsonToInt32OrBool(*state);
    }
    if (const auto log = in.find("log"); log != in.end()) {
        entry.log = log->get<std::string>();
    }
    if (const auto meta = in.find("meta_data"); meta != in.end() && meta->is_object()) {
        if (const auto data = meta->find("data"); data != meta->end()) {
            // A "data" that is no array throws here, and so does a pair with fewer than two
            // elements, through at(). Elements after the second are ignored, and an empty array
            // leaves the list empty.
            for (const json& pair : data->get_ref<const json::array_t&>()) {
                entry.meta_data.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
            }
        }
    }
    if (const auto timestamp = in.find("timestamp"); timestamp != in.end()) {
        entry.timestamp = JsonToInt64(*timestamp);
    }
    return entry;
}

}  // namespace velkor::core::swaps::coinswap
