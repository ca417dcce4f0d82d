/*
 * Holds the outcome of one transfer, with zero and empty defaults that remain wherever the reader
 * assigns nothing.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::core::monero::rpcserver {

// The result of "transfer".
struct TransferResponse {
    uint64_t amount = 0;
    uint64_t fee = 0;
    uint64_t weight = 0;
    std::string multisig_txset;
    std::string unsigned_txset;
    std::string tx_blob;
    std::string tx_hash;
    std::string tx_key;
    std::string tx_metadata;
    // "key_images" inside the object "spent_key_images".
    std::vector<std::string> spent_key_images;

    bool operator==(const TransferResponse& other) const = default;
};

// A value that is not an object leaves `response` untouched, so it can't be told apart from an
// answer without members.
void from_json(const nlohmann::json& json, TransferResponse& response);

}  // namespace velkor::core::monero::rpcserver
