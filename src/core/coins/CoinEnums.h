#pragma once

// The numeric fields of a coin descriptor. Each enumeration travels in JSON as the text of its
// entry; the tables in CoinEnums.cpp fix the texts and the order in which they are searched.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace velkor::core::coins {

// SLIP-44 coin types.
enum class CoinType : int32_t { TestnetCoin = 1, Bitcoin = 0, Ethereum = 60, Monero = 128, Orvelle = 185 };
enum class LayerType : int32_t { None = 0, Layer_0 = 1, Layer_1 = 2, Layer_2 = 3 };
enum class CurrencyType : int32_t { Fiat = 0, Crypto = 1 };
// BIP-43 purposes.
enum class PurposeType : int32_t { None = 0, BIP44 = 44, BIP49 = 49, BIP84 = 84, BIP86 = 86 };
enum class PublicKeyType : int32_t { None = 0, Secp256k1 = 1, Edwards25519 = 2 };
enum class KeysPolicy : int32_t { SingleKey = 0, MultipleKeys = 1 };
enum class TokenType : int32_t { Native = 0, Token = 1 };
enum class TokenStandard : int64_t { None = 0, ERC20 = 1 };
// The change level of a key path: 0 the receive chain, 1 the change chain.
enum class CategoryIndexType : uint32_t { Receive = 0, Change = 1 };

void to_json(nlohmann::json& j, const CoinType& value);
void from_json(const nlohmann::json& j, CoinType& value);
void to_json(nlohmann::json& j, const LayerType& value);
void from_json(const nlohmann::json& j, LayerType& value);
void to_json(nlohmann::json& j, const CurrencyType& value);
void from_json(const nlohmann::json& j, CurrencyType& value);
void to_json(nlohmann::json& j, const PurposeType& value);
void from_json(const nlohmann::json& j, PurposeType& value);
void to_json(nlohmann::json& j, const PublicKeyType& value);
void from_json(const nlohmann::json& j, PublicKeyType& value);
void to_json(nlohmann::json& j, const KeysPolicy& value);
void from_json(const nlohmann::json& j, KeysPolicy& value);
void to_json(nlohmann::json& j, const TokenType& value);
void from_json(const nlohmann::json& j, TokenType& value);
void to_json(nlohmann::json& j, const TokenStandard& value);
void from_json(const nlohmann::json& j, TokenStandard& value);

}  // namespace velkor::core::coins
