/*
 * Collects a market's inputs through chained setters and completes the pair in Build. The name and
 * the two total precisions have no setter because they are derived from the other fields.
 */
#pragma once

#include "core/currencies/CurrencyPair.h"

namespace velkor::core::currencies {

class CurrencyPairBuilder {
public:
    CurrencyPairBuilder& SetAlphaAsset(const assets::AssetPtr& value);
    CurrencyPairBuilder& SetBetaAsset(const assets::AssetPtr& value);
    CurrencyPairBuilder& SetDisplayPricePrecision(int32_t value);
    CurrencyPairBuilder& SetDisplayAmountPrecision(int32_t value);
    CurrencyPairBuilder& SetPricePrecision(int32_t value);
    CurrencyPairBuilder& SetAmountPrecision(int32_t value);
    CurrencyPairBuilder& SetPriceGroupLevels(const std::vector<std::string>& value);
    CurrencyPairBuilder& SetId(int32_t value);
    CurrencyPairBuilder& SetRateTolerance(double value);
    // Sets the name and the two total precisions; both assets must be set.
    CurrencyPair Build();

private:
    // Survives Build and is not reset, so a second pair from the same builder keeps every field
    // that is not set again, the id included.
    CurrencyPair pair_;
};

}  // namespace velkor::core::currencies
