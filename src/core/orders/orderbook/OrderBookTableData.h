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
    // A caller may change the data through this reference: the kept price is read anew from then on.
    nlohmann::json& GetData() override {
        price_known_ = false;
        return data_;
    }
    const nlohmann::json& GetData() const override { return data_; }
    const nlohmann::json& GetValue(const std::string& key) const override;
    bool IsEqual(const IOrderBookTableData& other) const override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;
    void SetValue(const std::string& key, const nlohmann::json& value) override;

    // "price" as a decimal, kept from the constructor or the last write of the price, so that
    // ordering a deep book by price on every refresh does not read each row's text again. Null
    // when it is missing or not a decimal text, or when the data was handed out for change since.
    const float100_t* KeptPrice() const { return price_known_ && price_ ? &*price_ : nullptr; }

private:
    void KeepPrice();

    nlohmann::json data_;
    std::optional<float100_t> price_;
    bool price_known_ = false;  // price_ matches data_
};

}  // namespace velkor::core::orders
