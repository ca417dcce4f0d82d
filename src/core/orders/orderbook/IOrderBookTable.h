#pragma once

// One side (buys or sells) of one pair's order book: the source rows, one per order, and the
// processed rows, the price levels of the last grouping. Not locked: callers serialise every use;
// clones share the rows, which are never changed once listed.

#include "core/orders/OrderPtr.h"
#include "core/orders/orderbook/IOrderBookTableData.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <vector>

namespace velkor::core::orders {

enum class OrderBookTableType : int32_t { None = 0, OrderBookTable = 1 };

using OrderBookTableRows = std::vector<OrderBookTableDataPtr>;

class IOrderBookTable {
public:
    virtual ~IOrderBookTable() = default;

    // A new table with copies of both pointer lists; the rows are shared.
    virtual std::unique_ptr<IOrderBookTable> Clone() const = 0;
    // Always OrderBookTable (1).
    virtual OrderBookTableType GetType() const = 0;
    virtual const OrderBookTableRows& GetSourceData() const = 0;
    virtual const OrderBookTableRows& GetProcessedData() const = 0;
    virtual void SetProcessedData(OrderBookTableRows rows) = 0;

    // The row made from the order and appended, or null when a row has the order's id. The walk
    // reads each row's "id" as a JSON string and throws the type error 302 when it is not one.
    virtual OrderBookTableDataPtr AddOrder(const OrderPtr& order) = 0;
    // The new row put in the place of the row with the order's id, or null when none has it.
    virtual OrderBookTableDataPtr UpdateOrder(const OrderPtr& order) = 0;
    // The row with `id`, taken out, or null when none has it.
    virtual OrderBookTableDataPtr RemoveOrder(const std::string& id) = 0;
    // The same, matching rows by their "id" values as JSON values (a row without "id" matches
    // another without one).
    virtual OrderBookTableDataPtr AddData(const OrderBookTableDataPtr& row) = 0;
    virtual OrderBookTableDataPtr UpdateData(const OrderBookTableDataPtr& row) = 0;
    virtual OrderBookTableDataPtr RemoveData(const OrderBookTableDataPtr& row) = 0;

    // Both lists of equal length with equal rows place by place.
    virtual bool IsEqual(const IOrderBookTable& other) const = 0;
    // {"source_data": [tagged rows], "processed_data": [tagged rows]}.
    virtual void ToJson(nlohmann::json& out) const = 0;
    // Replaces each list whose key is present; a non-array throws the type error 302.
    virtual void FromJson(const nlohmann::json& in) = 0;
};

using OrderBookTablePtr = std::shared_ptr<IOrderBookTable>;

void to_json(nlohmann::json& j, const OrderBookTableType& value);
void from_json(const nlohmann::json& j, OrderBookTableType& value);

// {"data": table data, "type": "OrderBookTable"}, or {"data": null} for an empty pointer.
void OrderBookTableToJson(nlohmann::json& out, const OrderBookTablePtr& table);
// A new table when "data" is an object and "type" is present; otherwise `table` is left.
void OrderBookTableFromJson(const nlohmann::json& in, OrderBookTablePtr& table);

}  // namespace velkor::core::orders
