/*
 * Converts unspent outputs between their structs and JSON, and output kinds between the enum and
 * two spellings: upper-case text in stored JSON, lower-case text from the server. Both name tables
 * are indexed by the enumerator's number, so their order must follow UtxoType. Reading nests
 * through the JSON library: the "utxos" array calls the BtcUtxo reader per element, which calls
 * the UtxoType reader for the kind. The object readers overwrite just the members they find, so a
 * missing one keeps what the struct already held.
 */
#include "core/bitcoin/UtxoData.h"

#include "core/bitcoin/JsonFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace velkor::core::bitcoin {

namespace {

// Position is the enumerator's number, and the text is what gets stored: renaming an entry would
// make existing data with the old text read back as NONSTANDARD.
constexpr std::array<const char*, 10> kStoredNames = {"NONSTANDARD",
                                                      "PUBKEY",
                                                      "PUBKEYHASH",
                                                      "SCRIPTHASH",
                                                      "MULTISIG",
                                                      "NULL_DATA",
                                                      "WITNESS_V0_SCRIPTHASH",
                                                      "WITNESS_V0_KEYHASH",
                                                      "WITNESS_V1_TAPROOT",
                                                      "WITNESS_UNKNOWN"};

// One entry shorter than kStoredNames, because WITNESS_UNKNOWN (9) is the fallback in both
// directions and needs no match of its own.
constexpr std::array<const char*, 9> kServerNames = {"nonstandard",
                                                     "pubkey",
                                                     "pubkeyhash",
                                                     "scripthash",
                                                     "multisig",
                                                     "null_data",
                                                     "witness_v0_scripthash",
                                                     "witness_v0_keyhash",
                                                     "witness_v1_taproot"};

}  // namespace

UtxoType ParseUtxoType(const std::string& text) {
    for (size_t i = 0; i < kServerNames.size(); ++i) {
        if (text == kServerNames[i]) {
            return static_cast<UtxoType>(i);
        }
    }
    return UtxoType::WITNESS_UNKNOWN;
}

std::string UtxoTypeServerName(UtxoType type) {
    const auto index = static_cast<size_t>(type);
    // Index 9 is already past the nine names, so WITNESS_UNKNOWN and numbers outside the enum
    // share the fallback text.
    return index < kServerNames.size() ? kServerNames[index] : "witness_unknown";
}

void RemoveEmptyKeyUtxos(UtxoData& data) {
    data.erase(
        std::remove_if(data.begin(), data.end(), [](const KeyUtxos& entry) { return entry.utxos.empty(); }),
        data.end());
}

void to_json(nlohmann::json& json, const UtxoType& type) {
    const auto index = static_cast<uint32_t>(type);
    json = index < kStoredNames.size() ? kStoredNames[index] : kStoredNames[0];
}

void from_json(const nlohmann::json& json, UtxoType& type) {
    // Set first, so that the early return and a loop without a match both end in NONSTANDARD. A
    // BtcUtxo whose "utxo_type" is absent never gets here and keeps NULL_DATA.
    type = UtxoType::NONSTANDARD;
    if (!json.is_string()) {
        return;
    }
    // Borrows the string held by the JSON value instead of copying it; get_ref throws for another
    // type, hence the check above.
    const auto& text = json.get_ref<const std::string&>();
    for (size_t i = 0; i < kStoredNames.size(); ++i) {
        if (text == kStoredNames[i]) {
            type = static_cast<UtxoType>(i);
            return;
        }
    }
}

void from_json(const nlohmann::json& json, BtcUtxoElement& element) {
    TakeIfPresent(json, "tx_pos", element.tx_pos);
    TakeIfPresent(json, "value", element.value);
    TakeIfPresent(json, "tx_hash", element.tx_hash);
    TakeIfPresent(json, "height", element.height);
}

void from_json(const nlohmann::json& json, BtcUtxo& utxo) {
    TakeIfPresent(json, "tx_pos", utxo.tx_pos);
    TakeIfPresent(json, "value", utxo.value);
    TakeIfPresent(json, "tx_hash", utxo.tx_hash);
    TakeIfPresent(json, "height", utxo.height);
    TakeIfPresent(json, "utxo_type", utxo.utxo_type);
}

void from_json(const nlohmann::json& json, KeyUtxos& keyUtxos) {
    if (json.contains("utxos")) {
        // The new list is built completely before the assignment, so an element that throws leaves
        // the old outputs in place.
        keyUtxos.utxos = json.at("utxos").get<std::vector<BtcUtxo>>();
    }
}

void to_json(nlohmann::json& json, const BtcUtxo& utxo) {
    json = nlohmann::json{{"tx_pos", utxo.tx_pos},
                          {"value", utxo.value},
                          {"tx_hash", utxo.tx_hash},
                          {"height", utxo.height},
                          {"utxo_type", utxo.utxo_type}};
}

void to_json(nlohmann::json& json, const KeyUtxos& keyUtxos) {
    // An empty list is still written, as "utxos": [], which on reading clears the outputs, whereas
    // a missing member would leave them.
    json = nlohmann::json::object();
    json["utxos"] = keyUtxos.utxos;
}

}  // namespace velkor::core::bitcoin
