#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace velkor::core::monero::rpcserver {

// The params of "transfer". unlock_time must stay 0: nodes refuse transactions with any other.
struct TransferParams {
    nlohmann::json destinations = nlohmann::json::array();
    uint64_t account_index = 0;
    nlohmann::json subaddr_indices = nlohmann::json::array();
    uint64_t priority = 0;
    uint64_t mixin = 0;
    uint64_t ring_size = 0;
    uint64_t unlock_time = 0;
    bool get_tx_key = false;
    bool do_not_relay = false;
    bool get_tx_hex = false;
    bool get_tx_metadata = false;

    bool operator==(const TransferParams& other) const = default;
};

// Writes every member.
void to_json(nlohmann::json& json, const TransferParams& params);

}  // namespace velkor::core::monero::rpcserver
