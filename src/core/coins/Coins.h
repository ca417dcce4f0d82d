#pragma once

// Every coin descriptor the wallet knows: the testnet list, then the mainnet list. Lookups search
// the testnet list first. The lists are filled once and only read afterwards.

#include "core/coins/CoinPtr.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace velkor::core::coins {

class Coins {
public:
    // With defaults, fills the testnet list, then the mainnet list, from the built-in tables.
    explicit Coins(bool withDefaults);

    void InitTestnetDefaults();
    void InitMainnetDefaults();

    // The first coin (testnet, then mainnet) whose uid equals `uid` byte for byte; empty if none.
    CoinPtr FindByUid(const std::string& uid) const;

    // {"testnet_coins": [...], "mainnet_coins": [...]}, each element {"data": coin}.
    void ToJson(nlohmann::json& out) const;
    // Replaces each list whose key is present, only once its whole array was read; throws the
    // JSON library's type error 302 for a non-array and the errors of the coin reader.
    static void FromJson(const nlohmann::json& in, Coins& coins);

    std::vector<CoinPtr> testnet_coins;
    std::vector<CoinPtr> mainnet_coins;
};

using CoinsPtr = std::shared_ptr<Coins>;

}  // namespace velkor::core::coins
