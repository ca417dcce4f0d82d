/*
 * Declares the fixed-price order, which is also the base of orders that add fields to it. Getters
 * hand out references into the object, and after construction the fields change only through
 * FromJson, which Clone runs on a fresh copy.
 */
#pragma once

#include "core/orders/IOrder.h"

namespace velkor::core::orders {

// An order with a fixed price.
class LimitOrder : public IOrder {
public:
    LimitOrder() = default;
    // The assets uid is always built from the two assets' coin uids.
    LimitOrder(OrderOperation operation, std::string id, OrderAsset alpha, OrderAsset beta,
               const float100_t& price, OrderMaker maker, int64_t creationTimestamp);
    // Both Clone methods build on this copy. Declaring it leaves the class without a move
    // constructor, so moving an order copies it.
    LimitOrder(const LimitOrder&) = default;

    std::unique_ptr<IOrder> Clone(const nlohmann::json& overrides) const override;
    std::unique_ptr<IOrder> Clone() const override;
    int64_t GetCreationTimestamp() const override { return creation_timestamp_; }
    // The class alone decides the type; ToJson does not write it, so a reader must pick the class
    // before calling FromJson.
    OrderType GetType() const override { return OrderType::Limit; }
    OrderOperation GetOperation() const override { return operation_; }
    const std::string& GetId() const override { return id_; }
    const std::string& GetAssetsUid() const override { return assets_uid_; }
    const OrderAsset& GetAlphaAsset() const override { return alpha_asset_; }
    const OrderAsset& GetBetaAsset() const override { return beta_asset_; }
    const float100_t& GetPrice() const override { return price_; }
    const OrderMaker& GetMaker() const override { return maker_; }
    // Compares the limit fields only, whatever the other order's class.
    bool IsEqual(const IOrder& other) const override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;

private:
    int64_t creation_timestamp_ = 0;
    OrderOperation operation_ = OrderOperation::None;
    std::string id_;
    // Must stay declared above the two assets, since the constructor computes it from them before
    // they are moved.
    std::string assets_uid_;
    OrderAsset alpha_asset_;
    OrderAsset beta_asset_;
    float100_t price_ = 0;
    OrderMaker maker_;
};

}  // namespace velkor::core::orders
