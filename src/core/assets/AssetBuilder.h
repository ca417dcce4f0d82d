/*
 * Gathers an asset's fields through chained setters and hands the result out by value; a field
 * left unset keeps its default from Asset.
 */
#pragma once

#include "core/assets/Asset.h"

namespace velkor::core::assets {

class AssetBuilder {
public:
    AssetBuilder& SetCoin(const coins::CoinPtr& coin);
    AssetBuilder& SetSpareFlag1(bool value);
    AssetBuilder& SetSpareFlag2(bool value);
    AssetBuilder& SetTradable(bool value);
    AssetBuilder& SetDisplayDigits(int32_t value);
    AssetBuilder& SetMinAmount(const std::string& value);
    AssetBuilder& SetMinLotSize(const std::string& value);
    AssetBuilder& SetLotSizes(const std::vector<std::string>& value);
    // Returns a copy, so later setter calls do not alter assets already built.
    Asset Build() const { return asset_; }

private:
    Asset asset_;
};

}  // namespace velkor::core::assets
