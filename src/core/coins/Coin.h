#pragma once

// A coin descriptor: one asset on one network (a native coin or an ERC-20 token) with its key
// scheme, derivation parameters and precision. The rest of the system names a coin by its uid.

#include "core/coins/CoinEnums.h"
#include "core/coins/CoinPrecision.h"
#include "core/coins/CoinPtr.h"
#include "core/hdwallet/DerivationPath.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace velkor::core::coins {

struct Coin {
    LayerType layer_type = LayerType::None;
    CurrencyType currency_type = CurrencyType::Fiat;
    PurposeType purpose_type = PurposeType::None;
    CoinType coin_type = CoinType::Bitcoin;
    CoinType derivation_coin_type = CoinType::Bitcoin;
    PublicKeyType public_key_type = PublicKeyType::None;
    KeysPolicy keys_policy = KeysPolicy::SingleKey;
    TokenType token_type = TokenType::Native;
    TokenStandard token_standard = TokenStandard::None;
    std::string name;
    std::string code;
    std::string symbol;
    std::string chain_id;
    std::string network_name;
    std::string network_id;
    std::string contract_address;
    std::string coin_uid;
    CoinPrecision coin_value;
    CoinPtr parent;  // a token's native coin on its chain; shared, not copied

    // m / purpose' / derivation coin type' / 0' / 0 / 0, for the account to set its own indexes.
    hdwallet::DerivationPath GetDerivationPath() const;

    const CoinPtr& GetParent() const { return parent; }

    // Field by field; currency_type, token_standard and coin_uid take no part.
    bool operator==(const Coin& other) const;
};

// The eleven uid parts joined by ":" (numbers of the enumerations, then code, chain and network id).
std::string MakeCoinUid(const Coin& coin);

// Both empty, or both set and equal as coins.
bool CoinPtrEqual(const CoinPtr& a, const CoinPtr& b);

// All nineteen keys; "parent" in the pointer form.
void to_json(nlohmann::json& j, const Coin& coin);
// Reads the keys present in field order. Texts of another JSON type throw the type error 302;
// "coin_value" and "parent" replace their field whole; "coin_uid" is kept as stored.
void from_json(const nlohmann::json& j, Coin& coin);

// {"data": coin} or {"data": null} for an empty pointer.
void CoinPtrToJson(nlohmann::json& j, const CoinPtr& coin);
// Sets `coin` to a new coin when j is {"data": object}; otherwise leaves it. On an error inside
// the coin the pointer is left unchanged and the error passes on.
void CoinPtrFromJson(const nlohmann::json& j, CoinPtr& coin);

}  // namespace velkor::core::coins
