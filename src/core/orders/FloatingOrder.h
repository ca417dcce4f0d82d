#pragma once

#include "core/orders/LimitOrder.h"

namespace velkor::core::orders {

// A limit order that also carries the user's offset from the index rate, in percent.
class FloatingOrder : public LimitOrder {
public:
    FloatingOrder() = default;
    FloatingOrder(OrderOperation operation, std::string id, OrderAsset alpha, OrderAsset beta,
                  const float100_t& price, const float100_t& percent, OrderMaker maker,
                  int64_t creationTimestamp);
    FloatingOrder(const FloatingOrder&) = default;

    std::unique_ptr<IOrder> Clone(const nlohmann::json& overrides) const override;
    std::unique_ptr<IOrder> Clone() const override;
    OrderType GetType() const override { return OrderType::Floating; }
    // The limit fields and the percent; an order that is not floating is never equal.
    bool IsEqual(const IOrder& other) const override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;

    virtual const float100_t& GetPercent() const { return percent_; }

private:
    float100_t percent_ = 0;
};

}  // namespace velkor::core::orders
