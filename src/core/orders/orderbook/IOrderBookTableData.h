#pragma once

// One row of an order-book table: a JSON object made from an order ("price", "amount", "total",
// "id", "lotsize") or by price grouping ("price", "amount", "total", "mamount", "rvolume",
// "client", "cross"). Rows are never changed once listed in a table; updates replace them.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace velkor::core::orders {

enum class OrderBookTableDataType : int32_t { None = 0, Data = 1 };

class IOrderBookTableData {
public:
    virtual ~IOrderBookTableData() = default;

    // A new row holding a copy of this row's data.
    virtual std::unique_ptr<IOrderBookTableData> Clone() const = 0;
    // Always Data (1).
    virtual OrderBookTableDataType GetType() const = 0;
    virtual nlohmann::json& GetData() = 0;
    virtual const nlohmann::json& GetData() const = 0;
    // The value under `key`, or a shared constant null when the data is not an object or lacks it.
    virtual const nlohmann::json& GetValue(const std::string& key) const = 0;
    // True when both rows' data are equal JSON values.
    virtual bool IsEqual(const IOrderBookTableData& other) const = 0;
    virtual void ToJson(nlohmann::json& out) const = 0;
    // Takes a copy of `in`, whatever its JSON type.
    virtual void FromJson(const nlohmann::json& in) = 0;
    // Stores a copy of `value` under `key`; a null data becomes an object first.
    virtual void SetValue(const std::string& key, const nlohmann::json& value) = 0;
};

using OrderBookTableDataPtr = std::shared_ptr<IOrderBookTableData>;

void to_json(nlohmann::json& j, const OrderBookTableDataType& value);
void from_json(const nlohmann::json& j, OrderBookTableDataType& value);

// {"data": row data, "type": "Data"}, or {"data": null} for an empty pointer.
void OrderBookTableDataToJson(nlohmann::json& out, const OrderBookTableDataPtr& row);
// A new row from "data" when the object holds both "data" and "type"; otherwise `row` is left.
void OrderBookTableDataFromJson(const nlohmann::json& in, OrderBookTableDataPtr& row);

}  // namespace velkor::core::orders
