#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::core::monero::rpcserver {

// The params of "sweep_all". unlock_time must stay 0: nodes refuse transactions with any other.
struct SweepAllParams {
    std::string address;
    uint64_t account_index = 0;
    nlohmann::json subaddr_indices = nlohmann::json::array();
    bool subaddr_indices_all = false;
    uint64_t priority = 0;
    uint64_t ring_size = 0;
    uint64_t unlock_time = 0;
    bool get_tx_keys = false;
    bool do_not_relay = false;
    bool get_tx_hex = false;
    bool get_tx_metadata = false;
    std::optional<uint64_t> outputs;
    std::optional<std::string> payment_id;
    std::optional<uint64_t> below_amount;

    bool operator==(const SweepAllParams& other) const = default;
};

// Writes every member; the three optional ones only when present.
void to_json(nlohmann::json& json, const SweepAllParams& params);

}  // namespace velkor::core::monero::rpcserver
