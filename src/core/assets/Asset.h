#pragma once

// The trading parameters of one coin on one network: lot sizes, the smallest order amount, the
// digits of the short amount form and whether the coin may be traded.

#include "core/coins/CoinPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkor::core::assets {

struct Asset {
    coins::CoinPtr coin;
    bool spare_flag_1 = false;  // always set for built-in assets; compared, otherwise unused
    bool spare_flag_2 = false;
    bool tradable = false;
    int32_t display_digits = 0;
    std::string min_amount;              // decimal text
    std::string min_lot_size;            // decimal text
    std::vector<std::string> lot_sizes;  // canonical decimal texts, smallest first

    // Coins by coin equality, then every other field (lot sizes as byte strings).
    bool operator==(const Asset& other) const;
};

using AssetPtr = std::shared_ptr<Asset>;

// Both empty, or both set and equal.
bool AssetPtrEqual(const AssetPtr& a, const AssetPtr& b);

}  // namespace velkor::core::assets
