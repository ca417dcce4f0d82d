/*
 * Fills in an asset step by step: a setter overwrites one field and returns the same builder, so
 * calls chain in any order and the last value given for a field wins. Values are stored as given,
 * with no check of texts or ranges.
 */
#include "core/assets/AssetBuilder.h"

namespace velkor::core::assets {

AssetBuilder& AssetBuilder::SetCoin(const coins::CoinPtr& value) {
    asset_.coin = value;
    return *this;
}

AssetBuilder& AssetBuilder::SetSpareFlag1(bool value) {
    asset_.spare_flag_1 = value;
    return *this;
}

AssetBuilder& AssetBuilder::SetSpareFlag2(bool value) {
    asset_.spare_flag_2 = value;
    return *this;
}

AssetBuilder& AssetBuilder::SetTradable(bool value) {
    asset_.tradable = value;
    return *this;
}

AssetBuilder& AssetBuilder::SetDisplayDigits(int32_t value) {
    asset_.display_digits = value;
    return *this;
}

AssetBuilder& AssetBuilder::SetMinAmount(const std::string& value) {
    asset_.min_amount = value;
    return *this;
}

AssetBuilder& AssetBuilder::SetMinLotSize(const std::string& value) {
    asset_.min_lot_size = value;
    return *this;
}

AssetBuilder& AssetBuilder::SetLotSizes(const std::vector<std::string>& value) {
    // Replaces the whole list rather than adding to it; smallest-first order is up to the caller.
    asset_.lot_sizes = value;
    return *this;
}

}  // namespace velkor::core::assets
