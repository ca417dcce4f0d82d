#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::core::bitcoin::electrum {

// One entry of an address's Electrum history.
struct BtcTransactionHistoryElement {
    std::optional<uint64_t> fee;
    int64_t height = 0;
    std::string tx_hash;

    bool operator==(const BtcTransactionHistoryElement& other) const = default;
};

// Reads "fee", "height" and "tx_hash", each only when present; a present key of the wrong JSON
// type throws the JSON library's type error.
void from_json(const nlohmann::json& json, BtcTransactionHistoryElement& element);
// Writes "height" and "tx_hash", and "fee" only when there is one.
void to_json(nlohmann::json& json, const BtcTransactionHistoryElement& element);

}  // namespace velkor::core::bitcoin::electrum
