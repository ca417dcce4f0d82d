/*
 * Converts a subaddress record to and from JSON; both directions use the same member names and
 * must change together. The JSON library finds the two functions by argument-dependent lookup, so
 * they belong in the namespace of AddressEntry.
 */
#include "core/monero/rpcserver/AddressEntry.h"

#include "core/monero/rpcserver/RecordFields.h"

namespace velkor::core::monero::rpcserver {

void from_json(const nlohmann::json& json, AddressEntry& entry) {
    if (!json.is_object()) {
        return;
    }
    ReadMember(json, "account_index", entry.account_index);
    ReadMember(json, "address_index", entry.address_index);
    ReadMember(json, "address", entry.address);
    ReadMember(json, "label", entry.label);
    ReadMember(json, "used", entry.used);
}

// Replaces whatever `json` held; empty strings and zeros are written too.
void to_json(nlohmann::json& json, const AddressEntry& entry) {
    json = nlohmann::json{{"account_index", entry.account_index},
                          {"address_index", entry.address_index},
                          {"address", entry.address},
                          {"label", entry.label},
                          {"used", entry.used}};
}

}  // namespace velkor::core::monero::rpcserver
