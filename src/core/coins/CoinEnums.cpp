/*
 * Gives the coin descriptor's enumerations their JSON text form by pairing numeric values with
 * texts in constant tables. One macro generates the writer and the reader of each type, and both
 * go through the same table with the search shared in JsonFields, so a value that has an entry is
 * read back unchanged.
 */
#include "core/coins/CoinEnums.h"

#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::coins {

namespace {
using jsonfields::EnumEntry;

// Searched in this order; the first entry stands for any value outside the table.
constexpr EnumEntry kCoinTypes[] = {
    {1, "TestnetCoin"}, {0, "Bitcoin"}, {60, "Ethereum"}, {128, "Monero"}, {185, "Orvelle"}};
constexpr EnumEntry kLayerTypes[] = {{0, "None"}, {1, "Layer_0"}, {2, "Layer_1"}, {3, "Layer_2"}};
// An unknown text reads as Fiat, not as Crypto, because the first entry is the fallback.
constexpr EnumEntry kCurrencyTypes[] = {{0, "Fiat"}, {1, "Crypto"}};
constexpr EnumEntry kPurposeTypes[] = {
    {0, "None"}, {44, "BIP44"}, {49, "BIP49"}, {84, "BIP84"}, {86, "BIP86"}};
constexpr EnumEntry kPublicKeyTypes[] = {{0, "None"}, {1, "Secp256k1"}, {2, "Edwards25519"}};
constexpr EnumEntry kKeysPolicies[] = {{0, "SingleKey"}, {1, "MultipleKeys"}};
constexpr EnumEntry kTokenTypes[] = {{0, "Native"}, {1, "Token"}};
constexpr EnumEntry kTokenStandards[] = {{0, "None"}, {1, "ERC20"}};
}  // namespace

// The JSON library finds these overloads by argument-dependent lookup, so they must stay in the
// enumerations' own namespace; without them a value would be written as a bare number. A new
// enumerator needs a table entry too, or it is written as the first entry's text and comes back as
// that other value.
#define VELKOR_COIN_ENUM_JSON(Type, table)                             \
    void to_json(nlohmann::json& j, const Type& value) {               \
        jsonfields::EnumToJson(j, static_cast<int64_t>(value), table); \
    }                                                                  \
    void from_json(const nlohmann::json& j, Type& value) {             \
        value = static_cast<Type>(jsonfields::EnumFromJson(j, table)); \
    }

VELKOR_COIN_ENUM_JSON(CoinType, kCoinTypes)
VELKOR_COIN_ENUM_JSON(LayerType, kLayerTypes)
VELKOR_COIN_ENUM_JSON(CurrencyType, kCurrencyTypes)
VELKOR_COIN_ENUM_JSON(PurposeType, kPurposeTypes)
VELKOR_COIN_ENUM_JSON(PublicKeyType, kPublicKeyTypes)
VELKOR_COIN_ENUM_JSON(KeysPolicy, kKeysPolicies)
VELKOR_COIN_ENUM_JSON(TokenType, kTokenTypes)
VELKOR_COIN_ENUM_JSON(TokenStandard, kTokenStandards)

#undef VELKOR_COIN_ENUM_JSON

}  // namespace velkor::core::coins
