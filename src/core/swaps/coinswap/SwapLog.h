#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::swaps::coinswap {

// One entry of the step log a swap shows to the user.
struct SwapLog {
    // Kinds of entry, drawn as a gray, white, green and red flag.
    static constexpr int32_t kNotice = 0;
    static constexpr int32_t kPlain = 1;
    static constexpr int32_t kStepReached = 2;
    static constexpr int32_t kFailure = 3;

    using MetaData = std::vector<std::pair<std::string, std::string>>;

    SwapLog() = default;
    SwapLog(int32_t state, std::string log, MetaData meta_data, int64_t timestamp)
        : state(state), log(std::move(log)), meta_data(std::move(meta_data)), timestamp(timestamp) {}

    bool operator==(const SwapLog& other) const = default;

    int32_t state = kNotice;
    std::string log;
    MetaData meta_data;     // key and value pairs, in order
    int64_t timestamp = 0;  // milliseconds since the Unix epoch
};

// {"log", "meta_data": {"data": [[key, value], ...]}, "state", "timestamp"}.
void SwapLogToJson(nlohmann::json& out, const SwapLog& entry);
// A non-object gives the defaults; absent keys keep the defaults. Values of the wrong JSON type
// throw the JSON library's errors.
SwapLog SwapLogFromJson(const nlohmann::json& in);

}  // namespace velkor::core::swaps::coinswap
