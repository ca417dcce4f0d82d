/*
 * Compares assets by value: texts match byte for byte, so minimum amounts "1.0" and "1.00" make
 * two assets unequal.
 */
#include "core/assets/Asset.h"

#include "core/coins/Coin.h"

namespace velkor::core::assets {

bool Asset::operator==(const Asset& o) const {
    return coins::CoinPtrEqual(coin, o.coin) && spare_flag_1 == o.spare_flag_1 &&
           spare_flag_2 == o.spare_flag_2 && tradable == o.tradable && display_digits == o.display_digits &&
           min_amount == o.min_amount && min_lot_size == o.min_lot_size && lot_sizes == o.lot_sizes;
}

bool AssetPtrEqual(const AssetPtr& a, const AssetPtr& b) {
    if (!a || !b) {
        // Reached with at least one side empty; past it both are safe to dereference.
        return !a && !b;
    }
    return *a == *b;
}

}  // namespace velkor::core::assets
