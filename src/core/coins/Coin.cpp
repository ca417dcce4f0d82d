/*
 * Derives a coin's key path and uid text, compares coins, and converts them to and from JSON.
 * Comparison and JSON both recurse through the parent: the coin functions hand it to the pointer
 * functions, which call the coin functions back until a coin has no parent. Neither JSON direction
 * recomputes the uid, so a field changed by hand leaves the old uid in place until MakeCoinUid is
 * called again.
 */
#include "core/coins/Coin.h"

#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::coins {

namespace {
// The cast is needed because a scoped enumeration does not convert to a number by itself. The uid
// holds these numbers, so renumbering an enumerator changes the uids made from it.
template <typename E>
std::string Number(E value) {
    return std::to_string(static_cast<int64_t>(value));
}

// An absent key leaves `value` as the caller had it; a key that is present goes to the conversion
// even when it holds null.
template <typename E>
void ReadEnum(const nlohmann::json& j, const char* key, E& value) {
    if (const auto it = j.find(key); it != j.end()) {
        it->get_to(value);
    }
}
}  // namespace

// The order of the Add calls is the order of the levels. With purpose number 84 and derivation
// coin number 0 the path is m/84'/0'/0'/0/0. The coin level comes from derivation_coin_type, so
// coin_type alone does not move the keys.
hdwallet::DerivationPath Coin::GetDerivationPath() const {
    using Component = hdwallet::DerivationPath::Component;
    hdwallet::DerivationPath path;
    path.Add(Component(0, true, true))
        .Add(Component(static_cast<uint32_t>(purpose_type), false, true))
        .Add(Component(static_cast<uint32_t>(derivation_coin_type), false, true))
        .Add(Component(0, false, true))
        .Add(Component(0, false, false))
        .Add(Component(0, false, false));
    return path;
}

// Parents are compared by content, so two separately loaded copies of a token can be equal. Equal
// coins may still carry different uids, as currency_type and token_standard count only there.
bool Coin::operator==(const Coin& o) const {
    return layer_type == o.layer_type && purpose_type == o.purpose_type && coin_type == o.coin_type &&
           derivation_coin_type == o.derivation_coin_type && public_key_type == o.public_key_type &&
           keys_policy == o.keys_policy && token_type == o.token_type && name == o.name && code == o.code &&
           symbol == o.symbol && chain_id == o.chain_id && network_name == o.network_name &&
           network_id == o.network_id && contract_address == o.contract_address &&
           coin_value == o.coin_value && CoinPtrEqual(parent, o.parent);
}

// Part order and separators are fixed, since a uid is matched as text. Enumeration numbers 1 to 8
// with code "BTC", chain id "1" and an empty network id give "1:2:3:4:5:6:7:8:BTC:1:", the last
// colon staying.
std::string MakeCoinUid(const Coin& c) {
    return Number(c.currency_type) + ":" + Number(c.purpose_type) + ":" + Number(c.coin_type) + ":" +
           Number(c.derivation_coin_type) + ":" + Number(c.public_key_type) + ":" + Number(c.keys_policy) +
           ":" + Number(c.token_type) + ":" + Number(c.token_standard) + ":" + c.code + ":" + c.chain_id +
           ":" + c.network_id;
}

bool CoinPtrEqual(const CoinPtr& a, const CoinPtr& b) {
    // Settles the empty cases first, so the dereference below has two set pointers.
    if (!a || !b) {
        return !a && !b;
    }
    return *a == *b;
}

void to_json(nlohmann::json& j, const Coin& coin) {
    j = nlohmann::json::object();
    j["layer_type"] = coin.layer_type;
    j["currency_type"] = coin.currency_type;
    j["purpose_type"] = coin.purpose_type;
    j["coin_type"] = coin.coin_type;
    j["derivation_coin_type"] = coin.derivation_coin_type;
    j["public_key_type"] = coin.public_key_type;
    j["keys_policy"] = coin.keys_policy;
    j["token_type"] = coin.token_type;
    j["token_standard"] = coin.token_standard;
    j["name"] = coin.name;
    j["code"] = coin.code;
    j["symbol"] = coin.symbol;
    j["chain_id"] = coin.chain_id;
    j["network_name"] = coin.network_name;
    j["network_id"] = coin.network_id;
    j["contract_address"] = coin.contract_address;
    j["coin_uid"] = coin.coin_uid;
    j["coin_value"] = coin.coin_value;
    // Indexing creates the "parent" key, so a coin without a parent still writes {"data": null}
    // there.
    CoinPtrToJson(j["parent"], coin.parent);
}

void from_json(const nlohmann::json& j, Coin& coin) {
    // Anything but an object is passed over without an error, and the coin keeps its values.
    if (!j.is_object()) {
        return;
    }
    ReadEnum(j, "layer_type", coin.layer_type);
    ReadEnum(j, "currency_type", coin.currency_type);
    ReadEnum(j, "purpose_type", coin.purpose_type);
    ReadEnum(j, "coin_type", coin.coin_type);
    ReadEnum(j, "derivation_coin_type", coin.derivation_coin_type);
    ReadEnum(j, "public_key_type", coin.public_key_type);
    ReadEnum(j, "keys_policy", coin.keys_policy);
    ReadEnum(j, "token_type", coin.token_type);
    ReadEnum(j, "token_standard", coin.token_standard);
    jsonfields::ReadString(j, "name", coin.name);
    jsonfields::ReadString(j, "code", coin.code);
    jsonfields::ReadString(j, "symbol", coin.symbol);
    jsonfields::ReadString(j, "chain_id", coin.chain_id);
    jsonfields::ReadString(j, "network_name", coin.network_name);
    jsonfields::ReadString(j, "network_id", coin.network_id);
    jsonfields::ReadString(j, "contract_address", coin.contract_address);
    jsonfields::ReadString(j, "coin_uid", coin.coin_uid);
    if (const auto it = j.find("coin_value"); it != j.end()) {
        // Read into a fresh value so that nothing of the old precision carries over.
        CoinPrecision precision;
        from_json(*it, precision);
        coin.coin_value = precision;
    }
    if (const auto it = j.find("parent"); it != j.end()) {
        // Starts empty because CoinPtrFromJson leaves its target alone on {"data": null}; this way
        // such an entry clears the old parent.
        CoinPtr parent;
        CoinPtrFromJson(*it, parent);
        coin.parent = parent;
    }
}

void CoinPtrToJson(nlohmann::json& j, const CoinPtr& coin) {
    j = nlohmann::json::object();
    if (coin) {
        j["data"] = *coin;
    } else {
        j["data"] = nullptr;
    }
}

void CoinPtrFromJson(const nlohmann::json& j, CoinPtr& coin) {
    if (!j.is_object()) {
        return;
    }
    const auto it = j.find("data");
    if (it == j.end() || !it->is_object()) {
        return;
    }
    // A new object is filled rather than the one pointed to, which other holders may share.
    auto read = std::make_shared<Coin>();
    from_json(*it, *read);
    coin = std::move(read);
}

}  // namespace velkor::core::coins
