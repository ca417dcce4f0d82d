#pragma once

#include "app/utils/Float100.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::bitcoin::electrum {

struct ScriptSig {
    std::string asm_;
    std::string hex;

    bool operator==(const ScriptSig& other) const = default;
};

struct ScriptPubKey {
    std::vector<std::string> addresses;
    std::string asm_;
    std::string desc;
    std::string hex;
    // The server's lower-case script type.
    std::string type;
    std::optional<int64_t> reqSigs;

    bool operator==(const ScriptPubKey& other) const = default;
};

// One input of a verbose transaction; a coinbase input has an empty txid.
struct VinElement {
    std::string txid;
    int64_t vout = 0;
    int64_t sequence = 0;
    std::optional<ScriptSig> scriptSig;
    std::optional<std::vector<std::string>> txinwitness;

    bool operator==(const VinElement& other) const = default;
};

// One output; value in whole coins.
struct VoutElement {
    float100_t value = 0;
    int64_t n = 0;
    ScriptPubKey scriptPubKey;

    bool operator==(const VoutElement& other) const = default;
};

// A transaction as the Electrum server gives it with the verbose flag, and the stored form of
// the store's verbose-transaction rows.
struct TransactionVerbose {
    std::string txid;
    std::string hash;
    int64_t version = 0;
    int64_t size = 0;
    int64_t locktime = 0;
    std::vector<VinElement> vin;
    std::vector<VoutElement> vout;
    std::string hex;
    std::optional<std::string> blockhash;
    std::optional<int64_t> confirmations;
    std::optional<int64_t> time;
    std::optional<int64_t> blocktime;
    std::optional<int64_t> vsize;
    std::optional<int64_t> weight;

    bool operator==(const TransactionVerbose& other) const = default;
};

// Readers: every key is optional and leaves its field as it was when absent; a present key of
// the wrong JSON type throws the JSON library's type error; an output "value" is taken exactly
// from a JSON string (decimal text) or any JSON number (an integer is a whole number of coins, a
// floating-point number the shortest decimal that reads back as it).
void from_json(const nlohmann::json& json, ScriptSig& script);
void from_json(const nlohmann::json& json, ScriptPubKey& script);
void from_json(const nlohmann::json& json, VinElement& input);
void from_json(const nlohmann::json& json, VoutElement& output);
void from_json(const nlohmann::json& json, TransactionVerbose& transaction);

// Writers of the stored form: optional members only when present; an output value as the
// decimal's text ("0.5", "1", "1e-05").
void to_json(nlohmann::json& json, const ScriptSig& script);
void to_json(nlohmann::json& json, const ScriptPubKey& script);
void to_json(nlohmann::json& json, const VinElement& input);
void to_json(nlohmann::json& json, const VoutElement& output);
void to_json(nlohmann::json& json, const TransactionVerbose& transaction);

}  // namespace velkor::core::bitcoin::electrum
