#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::core::monero::rpcserver {

struct SubaddressIndex {
    uint64_t major = 0;
    uint64_t minor = 0;

    bool operator==(const SubaddressIndex& other) const = default;
};

struct Destination {
    std::string address;
    uint64_t amount = 0;

    bool operator==(const Destination& other) const = default;
};

// One transfer as the wallet process reports it; its JSON text is also the stored form of the
// store's transfer rows.
struct TransferEntry {
    std::string address;
    uint64_t amount = 0;
    std::vector<uint64_t> amounts;
    uint64_t confirmations = 0;
    bool double_spend_seen = false;
    uint64_t fee = 0;
    uint64_t height = 0;
    bool locked = false;
    std::string note;
    std::string payment_id;
    SubaddressIndex subaddr_index;
    std::vector<SubaddressIndex> subaddr_indices;
    uint64_t suggested_confirmations_threshold = 0;
    uint64_t timestamp = 0;
    std::string txid;
    std::string type;
    uint64_t unlock_time = 0;
    std::vector<Destination> destinations;

    bool operator==(const TransferEntry& other) const = default;
};

// Readers: a value that is not an object leaves the record as it was; a present member of the
// wrong JSON type throws the JSON library's type error (numbers of any kind are cast to the
// unsigned field; booleans must be JSON booleans).
void from_json(const nlohmann::json& json, SubaddressIndex& index);
void from_json(const nlohmann::json& json, Destination& destination);
void from_json(const nlohmann::json& json, TransferEntry& entry);

// Writers: a new object with every member, empty lists as empty arrays.
void to_json(nlohmann::json& json, const SubaddressIndex& index);
void to_json(nlohmann::json& json, const Destination& destination);
void to_json(nlohmann::json& json, const TransferEntry& entry);

}  // namespace velkor::core::monero::rpcserver
