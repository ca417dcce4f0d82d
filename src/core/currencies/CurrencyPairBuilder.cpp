/*
 * Stores the inputs of a market and derives its remaining fields at the end. The setters only
 * assign, so their order is free. Build works from whatever is set at that moment, writes the
 * derived fields into the held pair and returns a copy, so later setter calls do not change the
 * fields of a pair already returned.
 */
#include "core/currencies/CurrencyPairBuilder.h"

#include "core/coins/Coin.h"

namespace velkor::core::currencies {

CurrencyPairBuilder& CurrencyPairBuilder::SetAlphaAsset(const assets::AssetPtr& value) {
    pair_.alpha_asset = value;
    return *this;
}

CurrencyPairBuilder& CurrencyPairBuilder::SetBetaAsset(const assets::AssetPtr& value) {
    pair_.beta_asset = value;
    return *this;
}

CurrencyPairBuilder& CurrencyPairBuilder::SetDisplayPricePrecision(int32_t value) {
    pair_.display_price_precision = value;
    return *this;
}

CurrencyPairBuilder& CurrencyPairBuilder::SetDisplayAmountPrecision(int32_t value) {
    pair_.display_amount_precision = value;
    return *this;
}

CurrencyPairBuilder& CurrencyPairBuilder::SetPricePrecision(int32_t value) {
    pair_.price_precision = value;
    return *this;
}

CurrencyPairBuilder& CurrencyPairBuilder::SetAmountPrecision(int32_t value) {
    pair_.amount_precision = value;
    return *this;
}

CurrencyPairBuilder& CurrencyPairBuilder::SetPriceGroupLevels(const std::vector<std::string>& value) {
    pair_.price_group_levels = value;
    return *this;
}

CurrencyPairBuilder& CurrencyPairBuilder::SetId(int32_t value) {
    pair_.id = value;
    return *this;
}

CurrencyPairBuilder& CurrencyPairBuilder::SetRateTolerance(double value) {
    pair_.rate_tolerance = value;
    return *this;
}

CurrencyPair CurrencyPairBuilder::Build() {
    // Both assets must also hold a coin. Alpha goes first, so swapped assets would name a
    // different market.
    pair_.name = pair_.alpha_asset->coin->coin_uid + "/" + pair_.beta_asset->coin->coin_uid;
    // A product has at most as many decimals as its factors together: a price of 1.234 (3) times
    // an amount of 0.07 (2) is 0.08638 (5).
    pair_.display_total_precision = pair_.display_price_precision + pair_.display_amount_precision;
    pair_.total_precision = pair_.price_precision + pair_.amount_precision;
    return pair_;
}

}  // namespace velkor::core::currencies
