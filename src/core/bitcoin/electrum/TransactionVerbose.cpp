/*
 * Converts verbose transactions between JSON and the structs, for server replies and for the
 * stored form alike. The JSON library finds these overloads by argument type, so reading a
 * transaction runs down through its inputs and outputs to their scripts, and writing takes the
 * same path. Optional members are written only when set, so an absent key stays absent through a
 * write and a read. Amounts are written as decimal text, which AmountOf takes back by its string
 * branch.
 */
#include "core/bitcoin/electrum/TransactionVerbose.h"

#include "core/bitcoin/JsonFields.h"

#include <nlohmann/json.hpp>


namespace velkor::core::bitcoin::electrum {

namespace {

// Reads into a local value first, so a conversion that throws leaves the optional as it was.
template <typename T>
void TakeOptional(const nlohmann::json& json, const char* key, std::optional<T>& field) {
    if (json.contains(key)) {
        T value{};
        TakeIfPresent(json, key, value);
        field = std::move(value);
    }
}

// Leaves the key out instead of writing null, so that TakeOptional finds nothing and the member
// stays empty when the row is read back.
template <typename T>
void PutOptional(nlohmann::json& json, const char* key, const std::optional<T>& field) {
    if (field) {
        json[key] = *field;
    }
}

// An output's value as the decimal the server wrote: a text (a reply read with its numbers'
// text kept, or a server that sends amounts as strings) as it stands, an integer exactly (a whole
// number of coins, as some servers write 1.0), and a binary floating-point number as the
// shortest decimal that reads back as the same number, which is the text the server sent for
// any amount of eight decimals below 2^26 coins.
float100_t AmountOf(const nlohmann::json& value) {
    if (value.is_string()) {
        return velkor::utils::ParseFloat100(value.get<std::string>());
    }
    if (value.is_number()) {
        // dump() can use an exponent: 0.00000001 held as a double comes out as 1e-08, so the
        // parser has to accept that form.
        return velkor::utils::ParseFloat100(value.dump());
    }
    // Null, booleans, arrays and objects end here, with the same exception type the JSON library
    // throws for its own type mismatches, so one handler covers both.
    throw nlohmann::json::type_error::create(302, "an output value must be a number or a decimal text", &value);
}

}  // namespace

void from_json(const nlohmann::json& json, ScriptSig& script) {
    TakeIfPresent(json, "asm", script.asm_);
    TakeIfPresent(json, "hex", script.hex);
}

void from_json(const nlohmann::json& json, ScriptPubKey& script) {
    // Both spellings end in the same vector, and the plural one wins when both are present.
    // to_json writes the plural even for a single address or none, so stored rows come back
    // through this first branch.
    if (json.contains("addresses")) {
        script.addresses = json.at("addresses").get<std::vector<std::string>>();
    } else if (json.contains("address")) {
        script.addresses.push_back(json.at("address").get<std::string>());
    }
    TakeIfPresent(json, "asm", script.asm_);
    TakeIfPresent(json, "desc", script.desc);
    TakeIfPresent(json, "hex", script.hex);
    TakeIfPresent(json, "type", script.type);
    TakeOptional(json, "reqSigs", script.reqSigs);
}

// A coinbase input comes without txid and vout; both keep their defaults, and the empty txid is
// what marks it afterwards.
void from_json(const nlohmann::json& json, VinElement& input) {
    TakeIfPresent(json, "txid", input.txid);
    TakeIfPresent(json, "vout", input.vout);
    TakeIfPresent(json, "sequence", input.sequence);
    TakeOptional(json, "scriptSig", input.scriptSig);
    TakeOptional(json, "txinwitness", input.txinwitness);
}

void from_json(const nlohmann::json& json, VoutElement& output) {
    if (json.contains("value")) {
        output.value = AmountOf(json.at("value"));
    }
    TakeIfPresent(json, "n", output.n);
    TakeIfPresent(json, "scriptPubKey", output.scriptPubKey);
}

void from_json(const nlohmann::json& json, TransactionVerbose& transaction) {
    TakeIfPresent(json, "txid", transaction.txid);
    TakeIfPresent(json, "hash", transaction.hash);
    TakeIfPresent(json, "version", transaction.version);
    TakeIfPresent(json, "size", transaction.size);
    TakeIfPresent(json, "locktime", transaction.locktime);
    TakeIfPresent(json, "vin", transaction.vin);
    TakeIfPresent(json, "vout", transaction.vout);
    TakeIfPresent(json, "hex", transaction.hex);
    // A transaction outside a block has no block fields; an empty optional keeps that apart from a
    // real 0.
    TakeOptional(json, "blockhash", transaction.blockhash);
    TakeOptional(json, "confirmations", transaction.confirmations);
    TakeOptional(json, "time", transaction.time);
    TakeOptional(json, "blocktime", transaction.blocktime);
    TakeOptional(json, "vsize", transaction.vsize);
    TakeOptional(json, "weight", transaction.weight);
}

void to_json(nlohmann::json& json, const ScriptSig& script) {
    json = nlohmann::json{{"asm", script.asm_}, {"hex", script.hex}};
}

void to_json(nlohmann::json& json, const ScriptPubKey& script) {
    // This assignment replaces the whole value, so the optional keys can only be added after it;
    // the same order holds in the writers below.
    json = nlohmann::json{{"addresses", script.addresses},
                          {"asm", script.asm_},
                          {"desc", script.desc},
                          {"hex", script.hex},
                          {"type", script.type}};
    PutOptional(json, "reqSigs", script.reqSigs);
}

void to_json(nlohmann::json& json, const VinElement& input) {
    json = nlohmann::json{{"txid", input.txid}, {"vout", input.vout}, {"sequence", input.sequence}};
    PutOptional(json, "scriptSig", input.scriptSig);
    PutOptional(json, "txinwitness", input.txinwitness);
}

void to_json(nlohmann::json& json, const VoutElement& output) {
    // Written as text because a JSON number would pass through a binary double and could lose
    // digits of the decimal.
    json = nlohmann::json{{"value", velkor::utils::ToString(output.value)},
                          {"n", output.n},
                          {"scriptPubKey", output.scriptPubKey}};
}

void to_json(nlohmann::json& json, const TransactionVerbose& transaction) {
    json = nlohmann::json{{"txid", transaction.txid},         {"hash", transaction.hash},
                          {"version", transaction.version},   {"size", transaction.size},
                          {"locktime", transaction.locktime}, {"vin", transaction.vin},
                          {"vout", transaction.vout},         {"hex", transaction.hex}};
    PutOptional(json, "blockhash", transaction.blockhash);
    PutOptional(json, "confirmations", transaction.confirmations);
    PutOptional(json, "time", transaction.time);
    PutOptional(json, "blocktime", transaction.blocktime);
    PutOptional(json, "vsize", transaction.vsize);
    PutOptional(json, "weight", transaction.weight);
}

}  // namespace velkor::core::bitcoin::electrum
