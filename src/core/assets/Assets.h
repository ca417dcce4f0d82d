#pragma once

// One asset per coin of a coin table, testnet list then mainnet list, in the coins' order.
// Immutable once built; read from any thread.

#include "core/assets/Asset.h"
#include "core/coins/Coins.h"

#include <memory>
#include <string>
#include <vector>

namespace velkor::core::assets {

class Assets {
public:
    // `coins` must be set; it is kept alive by the table.
    explicit Assets(std::shared_ptr<coins::Coins> coins);

    // The first asset (testnet, then mainnet) whose coin uid equals `uid` byte for byte.
    AssetPtr FindByCoinUid(const std::string& uid) const;
    AssetPtr FindByCoin(const coins::CoinPtr& coin) const;

    std::shared_ptr<coins::Coins> coins;
    std::vector<AssetPtr> testnet_assets;
    std::vector<AssetPtr> mainnet_assets;
};

using AssetsPtr = std::shared_ptr<Assets>;

}  // namespace velkor::core::assets
