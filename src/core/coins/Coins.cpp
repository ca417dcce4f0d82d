/*
 * Fills the testnet and mainnet coin lists from one built-in table, searches them by uid and moves
 * them to and from JSON. Filling walks the table in order with one reused builder and links each
 * token to the ETH coin made earlier in the same pass, so the two networks have separate
 * descriptors. Reading JSON builds a new list aside and swaps it in only when every element has
 * been read.
 */
#include "core/coins/Coins.h"

#include "core/coins/CoinBuilder.h"
#include "core/coins/CoinPrecisionBuilder.h"

#include <nlohmann/json.hpp>

namespace velkor::core::coins {

namespace {

// One row serves both networks; the contract address, the derivation coin type and, on the
// Ethereum chain, the chain id and network name are chosen when the list is filled.
struct DefaultCoin {
    const char* code;
    const char* name;
    PurposeType purpose;
    CoinType coin_type;
    PublicKeyType key_type;
    KeysPolicy policy;
    bool token;
    // Separate from `token` because ETH is native yet lives on the Ethereum chain; `token` alone
    // decides the ERC20 standard and the parent.
    bool ethereum_chain;
    uint32_t precision_digits;
    uint32_t scale_digits;
    const char* mainnet_contract;
    const char* testnet_contract;
};

// In list order; ETH comes before the tokens that point to it.
constexpr DefaultCoin kDefaults[] = {
    {"XMR", "Monero", PurposeType::BIP44, CoinType::Monero, PublicKeyType::Edwards25519,
     KeysPolicy::MultipleKeys, false, false, 77, 12, "", ""},
    {"BTC", "Bitcoin", PurposeType::BIP84, CoinType::Bitcoin, PublicKeyType::Secp256k1,
     KeysPolicy::MultipleKeys, false, false, 16, 8, "", ""},
    {"ORV", "Orvelle", PurposeType::BIP84, CoinType::Orvelle, PublicKeyType::Secp256k1,
     KeysPolicy::MultipleKeys, false, false, 16, 8, "", ""},
    {"ETH", "Ethereum", PurposeType::BIP44, CoinType::Ethereum, PublicKeyType::Secp256k1,
     KeysPolicy::SingleKey, false, true, 77, 18, "", ""},
    {"USDT", "Tether USD", PurposeType::BIP44, CoinType::Ethereum, PublicKeyType::Secp256k1,
     KeysPolicy::SingleKey, true, true, 77, 6, "0xdac17f958d2ee523a2206206994597c13d831ec7",
     "0x81024F1d3031F02dcf09B1e53dCB831C0b830B4F"},
    {"USDC", "USD Coin", PurposeType::BIP44, CoinType::Ethereum, PublicKeyType::Secp256k1,
     KeysPolicy::SingleKey, true, true, 77, 6, "0xa0b86991c6218b36c1d19d4a2e9eb0ce3606eb48",
     "0x4e0A69d020909C290553e02EC57ad6a2fF753B5a"},
    {"DAI", "Dai", PurposeType::BIP44, CoinType::Ethereum, PublicKeyType::Secp256k1, KeysPolicy::SingleKey,
     true, true, 77, 18, "0x6b175474e89094c44da98b954eedeac495271d0f",
     "0xC88822B59720dDC1f72891425983eBB44fEA6286"},
};

void FillDefaults(std::vector<CoinPtr>& list, bool testnet) {
    // Filling again replaces the list with new coin objects instead of appending duplicates;
    // pointers handed out before keep the old objects alive.
    list.clear();
    CoinBuilder builder;
    CoinPtr eth;
    for (const DefaultCoin& d : kDefaults) {
        const char* chainId = !d.ethereum_chain ? "0" : (testnet ? "11155111" : "1");
        // The icon lookup in CoinIcons.cpp compares these exact network names for ETH and the
        // tokens, so a changed text here would leave those coins without an icon.
        const char* networkName = !d.ethereum_chain ? d.name : (testnet ? "Ethereum Sepolia" : "Ethereum");
        // Build keeps the builder's state and SetParent is called for tokens only, so without
        // Reset a native row placed after a token would inherit its parent. On testnet every coin
        // derives under type 1, while its coin type stays the real one: BTC keeps 0 and derives
        // with 1.
        builder.Reset()
            .SetLayerType(LayerType::Layer_1)
            .SetCurrencyType(CurrencyType::Crypto)
            .SetPurposeType(d.purpose)
            .SetCoinType(d.coin_type)
            .SetDerivationCoinType(testnet ? CoinType::TestnetCoin : d.coin_type)
            .SetPublicKeyType(d.key_type)
            .SetKeysPolicy(d.policy)
            .SetTokenType(d.token ? TokenType::Token : TokenType::Native)
            .SetTokenStandard(d.token ? TokenStandard::ERC20 : TokenStandard::None)
            .SetName(d.name)
            .SetCode(d.code)
            .SetSymbol(d.code)
            .SetChainId(chainId)
            .SetNetworkName(networkName)
            .SetNetworkId(chainId)
            .SetContractAddress(testnet ? d.testnet_contract : d.mainnet_contract)
            .SetCoinValue(CoinPrecisionBuilder()
                              .SetPrecisionDigits(d.precision_digits)
                              .SetScaleDigits(d.scale_digits)
                              .Build());
        // Has to precede Build, which returns a copy: a parent set later would not reach the
        // listed coin. A token row placed before ETH would get an empty parent.
        if (d.token) {
            builder.SetParent(eth);
        }
        list.push_back(std::make_shared<Coin>(builder.Build()));
        // The std::string makes this a comparison of text rather than of pointers. Taking the
        // pointer from the list makes the tokens' parent the very object that is listed as ETH.
        if (std::string(d.code) == "ETH") {
            eth = list.back();
        }
    }
}

CoinPtr FindIn(const std::vector<CoinPtr>& list, const std::string& uid) {
    for (const CoinPtr& coin : list) {
        // The lists are public and may hold an empty pointer, which is skipped. Among equal uids
        // the first in list order wins.
        if (coin && coin->coin_uid == uid) {
            return coin;
        }
    }
    return nullptr;
}

nlohmann::json ListToJson(const std::vector<CoinPtr>& list) {
    // Created as an array up front so that an empty list is written as []; a default JSON value
    // would be null, which ReadList rejects as a non-array.
    nlohmann::json array = nlohmann::json::array();
    for (const CoinPtr& coin : list) {
        // emplace_back appends a null element and returns a reference to it, which is then filled
        // in place.
        CoinPtrToJson(array.emplace_back(), coin);
    }
    return array;
}

void ReadList(const nlohmann::json& in, const char* key, std::vector<CoinPtr>& list) {
    // A missing key leaves the list as it was, whereas an empty array empties it.
    const auto it = in.find(key);
    if (it == in.end()) {
        return;
    }
    const auto elements = it->get<std::vector<nlohmann::json>>();
    // Elements gather here, so an exception from one of them leaves the caller's list untouched.
    std::vector<CoinPtr> read;
    read.reserve(elements.size());
    for (const nlohmann::json& element : elements) {
        CoinPtr coin;
        CoinPtrFromJson(element, coin);
        // An element without a coin would leave a hole that every lookup and icon query trips
        // over; such elements are dropped.
        if (coin) {
            read.push_back(std::move(coin));
        }
    }
    list = std::move(read);
}

}  // namespace

// Without defaults both lists stay empty until an Init method or FromJson fills them.
Coins::Coins(bool withDefaults) {
    if (withDefaults) {
        InitTestnetDefaults();
        InitMainnetDefaults();
    }
}

void Coins::InitTestnetDefaults() {
    FillDefaults(testnet_coins, true);
}

void Coins::InitMainnetDefaults() {
    FillDefaults(mainnet_coins, false);
}

CoinPtr Coins::FindByUid(const std::string& uid) const {
    if (CoinPtr coin = FindIn(testnet_coins, uid)) {
        return coin;
    }
    return FindIn(mainnet_coins, uid);
}

void Coins::ToJson(nlohmann::json& out) const {
    out = nlohmann::json::object();
    out["testnet_coins"] = ListToJson(testnet_coins);
    out["mainnet_coins"] = ListToJson(mainnet_coins);
}

void Coins::FromJson(const nlohmann::json& in, Coins& coins) {
    // Null, an array or another non-object is ignored without an error, and both lists keep their
    // coins.
    if (!in.is_object()) {
        return;
    }
    // The lists are replaced one after the other, so an error in the mainnet array comes after the
    // testnet list has already changed.
    ReadList(in, "testnet_coins", coins.testnet_coins);
    ReadList(in, "mainnet_coins", coins.mainnet_coins);
}

}  // namespace velkor::core::coins
