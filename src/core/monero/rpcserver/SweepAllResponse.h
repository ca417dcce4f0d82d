#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::core::monero::rpcserver {

struct KeyImageList {
    std::vector<std::string> key_images;

    bool operator==(const KeyImageList& other) const = default;
};

// The result of "sweep_all": one entry per transaction in every list.
struct SweepAllResponse {
    std::vector<std::string> tx_hash_list;
    std::vector<std::string> tx_key_list;
    std::vector<uint64_t> amount_list;
    std::vector<uint64_t> fee_list;
    std::vector<uint64_t> weight_list;
    std::vector<std::string> tx_blob_list;
    std::vector<std::string> tx_metadata_list;
    std::string multisig_txset;
    std::string unsigned_txset;
    std::vector<KeyImageList> spent_key_images_list;

    bool operator==(const SweepAllResponse& other) const = default;
};

// Readers as for the transfer records: members taken when present, wrong JSON types throw.
void from_json(const nlohmann::json& json, KeyImageList& list);
void from_json(const nlohmann::json& json, SweepAllResponse& response);

}  // namespace velkor::core::monero::rpcserver
