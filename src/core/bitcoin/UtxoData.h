#pragma once

#include "core/bitcoin/UtxoType.h"
#include "core/hdwallet/KeyData.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::bitcoin {

// One entry of the server's unspent-output list.
struct BtcUtxoElement {
    int64_t tx_pos = 0;
    int64_t value = 0;
    std::string tx_hash;
    int64_t height = 0;

    bool operator==(const BtcUtxoElement& other) const = default;
};

// An unspent output as the accounts keep and store it; the kind is NULL_DATA until known.
struct BtcUtxo {
    int64_t tx_pos = 0;
    int64_t value = 0;
    std::string tx_hash;
    int64_t height = 0;
    UtxoType utxo_type = UtxoType::NULL_DATA;

    bool operator==(const BtcUtxo& other) const = default;
};

// The unspent outputs of one key. Its JSON form holds only the outputs; the store keeps the
// key's path in a column of its own.
struct KeyUtxos {
    std::optional<hdwallet::KeyData> key;
    std::vector<BtcUtxo> utxos;
};

// The unspent outputs of a whole account, one entry per key.
using UtxoData = std::vector<KeyUtxos>;

// Maps the server's lower-case script type; every other text is WITNESS_UNKNOWN.
UtxoType ParseUtxoType(const std::string& text);
// The lower-case text ParseUtxoType reads back as `type` ("witness_unknown" for WITNESS_UNKNOWN).
std::string UtxoTypeServerName(UtxoType type);
// Drops the entries without outputs, keeping the order of the others.
void RemoveEmptyKeyUtxos(UtxoData& data);

// The stored text of the kind ("NONSTANDARD" for a number outside the table).
void to_json(nlohmann::json& json, const UtxoType& type);
// A stored text outside the table, or a value that is not a string, reads as NONSTANDARD.
void from_json(const nlohmann::json& json, UtxoType& type);

// Readers take each key only when present; a present key of the wrong JSON type throws the JSON
// library's type error.
void from_json(const nlohmann::json& json, BtcUtxoElement& element);
void from_json(const nlohmann::json& json, BtcUtxo& utxo);
// Replaces the outputs when "utxos" is present (it must be an array); leaves them otherwise.
void from_json(const nlohmann::json& json, KeyUtxos& keyUtxos);

void to_json(nlohmann::json& json, const BtcUtxo& utxo);
// {"utxos": [...]}; the key is not written.
void to_json(nlohmann::json& json, const KeyUtxos& keyUtxos);

}  // namespace velkor::core::bitcoin
