#include "core/orders/FloatingOrder.h"

#include "core/coins/DecimalJsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::orders {

FloatingOrder::FloatingOrder(OrderOperation operation, std::string id, OrderAsset alpha, OrderAsset beta,
                             const float100_t& price, const float100_t& percent, OrderMaker maker,
                             int64_t creationTimestamp)
    : LimitOrder(operation, std::move(id), std::move(alpha), std::move(beta), price, std::move(maker),
                 creationTimestamp),
      percent_(percent) {}

std::unique_ptr<IOrder> FloatingOrder::Clone(const nlohmann::json& overrides) const {
    auto copy = std::make_unique<FloatingOrder>(*this);
    copy->FromJson(overrides);
    return copy;
}

std::unique_ptr<IOrder> FloatingOrder::Clone() const {
    return std::make_unique<FloatingOrder>(*this);
}

bool FloatingOrder::IsEqual(const IOrder& other) const {
    // Comparing a floating order with a limit order on the limit fields alone would call two
    // different offers equal; without a percent on the other side they are simply unequal.
    const auto* floating = dynamic_cast<const FloatingOrder*>(&other);
    return floating != nullptr && LimitOrder::IsEqual(other) && percent_ == floating->GetPercent();
}

void FloatingOrder::ToJson(nlohmann::json& out) const {
    LimitOrder::ToJson(out);
    jsonfields::WriteDecimal(out, "percent", percent_);
}

void FloatingOrder::FromJson(const nlohmann::json& in) {
    if (!in.is_object()) {
        return;
    }
    LimitOrder::FromJson(in);
    jsonfields::ReadDecimal(in, "percent", percent_);
}

}  // namespace velkor::core::orders
