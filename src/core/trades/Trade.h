/*
 * Declares the value-holding form of ITrade. Its members are set by a constructor or by FromJson,
 * and the getters return references into the trade, so a later FromJson changes what they show. No
 * lock guards this.
 */
#pragma once

#include "core/orders/OrderAsset.h"
#include "core/trades/ITrade.h"

namespace velkor::core::trades {

class Trade : public ITrade {
public:
    // Starts with an empty id and two null orders, ready for FromJson.
    Trade() = default;
    // Copies the id and the assets and shares the two orders.
    Trade(std::string id, orders::OrderAsset alpha, orders::OrderAsset beta, orders::OrderPtr makerOrder,
          orders::OrderPtr takerOrder);
    // Copies the order pointers, not the orders; both Clone forms rely on it.
    Trade(const Trade&) = default;

    std::unique_ptr<ITrade> Clone(const nlohmann::json& overrides) const override;
    std::unique_ptr<ITrade> Clone() const override;
    // Not among the keys ToJson writes.
    int GetType() const override { return 1; }
    const std::string& GetId() const override { return id_; }
    const orders::OrderAsset& GetAlphaAsset() const override { return alpha_asset_; }
    const orders::OrderAsset& GetBetaAsset() const override { return beta_asset_; }
    const orders::OrderPtr& GetMakerOrder() const override { return maker_order_; }
    const orders::OrderPtr& GetTakerOrder() const override { return taker_order_; }
    bool IsEqual(const ITrade& other) const override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;

private:
    std::string id_;
    orders::OrderAsset alpha_asset_;
    orders::OrderAsset beta_asset_;
    // Either order may be null; IsEqual and ToJson pass the pointers on unchecked.
    orders::OrderPtr maker_order_;
    orders::OrderPtr taker_order_;
};

}  // namespace velkor::core::trades
