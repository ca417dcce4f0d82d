#pragma once

#include "core/orders/orderbook/IOrderBookTable.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace velkor::core::orders {

class OrderBookTable : public IOrderBookTable {
public:
    std::unique_ptr<IOrderBookTable> Clone() const override;
    OrderBookTableType GetType() const override { return OrderBookTableType::OrderBookTable; }
    const OrderBookTableRows& GetSourceData() const override { return source_data_; }
    const OrderBookTableRows& GetProcessedData() const override { return processed_data_; }
    void SetProcessedData(OrderBookTableRows rows) override { processed_data_ = std::move(rows); }
    OrderBookTableDataPtr AddOrder(const OrderPtr& order) override;
    OrderBookTableDataPtr UpdateOrder(const OrderPtr& order) override;
    OrderBookTableDataPtr RemoveOrder(const std::string& id) override;
    OrderBookTableDataPtr AddData(const OrderBookTableDataPtr& row) override;
    OrderBookTableDataPtr UpdateData(const OrderBookTableDataPtr& row) override;
    OrderBookTableDataPtr RemoveData(const OrderBookTableDataPtr& row) override;
    bool IsEqual(const IOrderBookTable& other) const override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;

private:
    OrderBookTableRows::iterator FindById(const std::string& id);
    OrderBookTableRows::iterator FindByIdValue(const OrderBookTableDataPtr& row);
    void RebuildIdIndex();

    OrderBookTableRows source_data_;
    OrderBookTableRows processed_data_;
    // The row each text id first stands in, so that an order event of a deep book finds its row
    // without reading every row's data. Kept by the order operations; any other change of the
    // source rows drops it, and the next find builds it again.
    std::unordered_map<std::string, const IOrderBookTableData*> id_index_;
    std::optional<size_t> first_bad_id_;  // position of the first row whose id is not a text
    bool duplicate_ids_ = false;
    bool index_valid_ = false;
};

// A new table holding `table`'s price levels (its processed rows, shared) and no source rows:
// what the order-book views read, without copying the whole book on every refresh.
OrderBookTablePtr CopyLevels(const IOrderBookTable& table);

}  // namespace velkor::core::orders
