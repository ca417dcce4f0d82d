/*
 * Declares a pool that maps each pair key to two tables and a grouping step. Operations on orders
 * choose the table from the order, those on rows take the side as a number, and both reach the map
 * through the private helpers. GetItems gives read access to the map without creating anything.
 */
#pragma once

#include "core/orders/orderbook/IOrderBookTablePool.h"

#include <map>

namespace velkor::core::orders {

// Either table may be null after SetTables or FromJson, until an operation that goes through
// GetOrCreateItem fills it in.
struct OrderBookTablePoolItem {
    OrderBookTablePtr buy_table;
    OrderBookTablePtr sell_table;
    std::string price_group_level;  // decimal text of the grouping step; empty until set
};

class OrderBookTablePool : public IOrderBookTablePool {
public:
    std::unique_ptr<IOrderBookTablePool> Clone() const override;
    int GetType() const override { return 1; }
    size_t GetRowCount() const override;
    // The order must not be null, because its operation is read to pick the table.
    OrderBookTableDataPtr AddOrder(const std::string& key, const OrderPtr& order) override;
    OrderBookTableDataPtr UpdateOrder(const std::string& key, const OrderPtr& order) override;
    // Needs the side because an id alone does not tell which table to search; RemoveOrder takes
    // both from the order.
    OrderBookTableDataPtr RemoveOrderById(const std::string& key, int side, const std::string& id) override;
    OrderBookTableDataPtr RemoveOrder(const std::string& key, const OrderPtr& order) override;
    OrderBookTableDataPtr AddData(const std::string& key, int side,
                                  const OrderBookTableDataPtr& row) override;
    OrderBookTableDataPtr UpdateData(const std::string& key, int side,
                                     const OrderBookTableDataPtr& row) override;
    OrderBookTableDataPtr RemoveData(const std::string& key, int side,
                                     const OrderBookTableDataPtr& row) override;
    bool SetTables(const std::string& key, const OrderBookTablePtr& buy,
                   const OrderBookTablePtr& sell) override;
    std::pair<OrderBookTablePtr, OrderBookTablePtr> GetTables(const std::string& key) const override;
    void SetPriceGroupLevel(const std::string& key, const std::string& level) override;
    bool GroupPriceLevels(const std::shared_ptr<currencies::CurrencyPairs>& pairs, const std::string& key,
                          int32_t maximum, const Orders& ownOrders) override;
    bool IsEqual(const IOrderBookTablePool& other) const override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;

    // FromJson replaces the map's contents, so item references and iterators taken from here must
    // not be used after it.
    const std::map<std::string, OrderBookTablePoolItem>& GetItems() const { return currency_pairs_; }

private:
    OrderBookTablePoolItem& GetOrCreateItem(const std::string& key);
    IOrderBookTable& TableBySide(const std::string& key, int side);
    IOrderBookTable& TableByOperation(const std::string& key, const OrderPtr& order);

    std::map<std::string, OrderBookTablePoolItem> currency_pairs_;
};

}  // namespace velkor::core::orders
