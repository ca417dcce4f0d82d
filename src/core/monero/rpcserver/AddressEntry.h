#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// One subaddress as the wallet process reports it; its JSON text is the store's address rows.
struct AddressEntry {
    uint64_t account_index = 0;
    uint64_t address_index = 0;
    std::string address;
    std::string label;
    bool used = false;

    bool operator==(const AddressEntry& other) const = default;
};

// Takes each member only when present; a value that is not an object leaves the entry as it
// was; a member of the wrong JSON type throws the JSON library's type error.
void from_json(const nlohmann::json& json, AddressEntry& entry);
void to_json(nlohmann::json& json, const AddressEntry& entry);

}  // namespace velkor::core::monero::rpcserver
