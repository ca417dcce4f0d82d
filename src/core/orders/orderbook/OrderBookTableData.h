#pragma once

#include "app/utils/Float100.h"
#include "core/orders/orderbook/IOrderBookTableData.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace velkor::core::orders {

class OrderBookTableData : public IOrderBookTableData {
public:
    OrderBookTableData() = default;
    // "price", "amount" and "total" as decimal default texts, plus "id" and "lotsize" when given.
    OrderBookTableData(const float100_t& price, const float100_t& amount, const float100_t& total,
                       const std::optional<std::string>& id = std::nullopt,
                       const std::optional<float100_t>& lotSize = std::nullopt);

    std::unique_ptr<IOrderBookTableData> Clone() const override;
    OrderBookTableDataType GetType() const override { return OrderBookTableDataType::Data; }
    nlohmann::json& GetData() override { return data_; }
    const nlohmann::json& GetData() const override { return data_; }
    const nlohmann::json& GetValue(const std::string& key) const override;
    bool IsEqual(const IOrderBookTableData& other) const override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;
    void SetValue(const std::string& key, const nlohmann::json& value) override;

private:
    nlohmann::json data_;
};

}  // namespace velkor::core::orders
