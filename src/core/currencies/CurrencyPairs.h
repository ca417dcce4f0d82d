#pragma once

// Every tradable pair of the asset table, testnet list then mainnet list, oriented by the pair
// definitions. Immutable once built; read from any thread.

#include "core/assets/Assets.h"
#include "core/currencies/CurrencyPair.h"

#include <memory>
#include <string>
#include <vector>

namespace velkor::core::currencies {

class CurrencyPairs {
public:
    // `assets` must be set; it is kept alive by the table.
    explicit CurrencyPairs(std::shared_ptr<assets::Assets> assets);

    // The first pair (testnet, then mainnet) whose alpha coin uid is `alphaUid` and beta coin uid
    // `betaUid`, byte for byte; empty when none (the order of the arguments matters).
    CurrencyPairPtr Find(const std::string& alphaUid, const std::string& betaUid) const;
    CurrencyPairPtr Find(const coins::CoinPtr& alpha, const coins::CoinPtr& beta) const;

    std::shared_ptr<assets::Assets> assets;
    std::vector<CurrencyPairPtr> testnet_pairs;
    std::vector<CurrencyPairPtr> mainnet_pairs;
};

using CurrencyPairsPtr = std::shared_ptr<CurrencyPairs>;

}  // namespace velkor::core::currencies
