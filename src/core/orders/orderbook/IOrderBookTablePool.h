#pragma once

// The order book of every pair for which orders were reported: per pair key (alpha coin uid "/"
// beta coin uid) a buy table, a sell table and the price step of grouping. Not locked: one owner
// at a time; a clone shares the tables with its origin.

#include "core/currencies/CurrencyPairs.h"
#include "core/orders/orderbook/IOrderBookTable.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <utility>

namespace velkor::core::orders {

class IOrderBookTablePool {
public:
    virtual ~IOrderBookTablePool() = default;

    // A new pool with the same keys and level texts and the same table objects.
    virtual std::unique_ptr<IOrderBookTablePool> Clone() const = 0;
    virtual int GetType() const = 0;
    // Source rows of all tables.
    virtual size_t GetRowCount() const = 0;

    // Table operations on the key's buy table (side 1, or a Buy order) or sell table (any other),
    // the key's item made when absent; they return the table operation's result.
    virtual OrderBookTableDataPtr AddOrder(const std::string& key, const OrderPtr& order) = 0;
    virtual OrderBookTableDataPtr UpdateOrder(const std::string& key, const OrderPtr& order) = 0;
    virtual OrderBookTableDataPtr RemoveOrderById(const std::string& key, int side,
                                                  const std::string& id) = 0;
    virtual OrderBookTableDataPtr RemoveOrder(const std::string& key, const OrderPtr& order) = 0;
    virtual OrderBookTableDataPtr AddData(const std::string& key, int side,
                                          const OrderBookTableDataPtr& row) = 0;
    virtual OrderBookTableDataPtr UpdateData(const std::string& key, int side,
                                             const OrderBookTableDataPtr& row) = 0;
    virtual OrderBookTableDataPtr RemoveData(const std::string& key, int side,
                                             const OrderBookTableDataPtr& row) = 0;

    // Replaces the key's two tables (keeping its level text) or adds an item with them. Always true.
    virtual bool SetTables(const std::string& key, const OrderBookTablePtr& buy,
                           const OrderBookTablePtr& sell) = 0;
    // (buy, sell) of the key, or two nulls when the key has no item; creates nothing.
    virtual std::pair<OrderBookTablePtr, OrderBookTablePtr> GetTables(const std::string& key) const = 0;
    virtual void SetPriceGroupLevel(const std::string& key, const std::string& level) = 0;

    // Groups the key's source rows into at most `maximum` price levels per side (at least one
    // when the side has rows), best price first, and stores them as the processed rows. False,
    // changing nothing, when the key has no item, names no pair, or the level is not a positive
    // decimal. Rows with a NaN or infinite price, amount or total are left out. A row missing
    // "price", "amount", "total", "id" or "lotsize" texts throws the JSON type error 302.
    virtual bool GroupPriceLevels(const std::shared_ptr<currencies::CurrencyPairs>& pairs,
                                  const std::string& key, int32_t maximum, const Orders& ownOrders) = 0;

    virtual bool IsEqual(const IOrderBookTablePool& other) const = 0;
    // {"currency_pairs": {key: {"buy_table": tagged, "price_group_level": text, "sell_table": tagged}}}.
    virtual void ToJson(nlohmann::json& out) const = 0;
    // Replaces the whole map when "currency_pairs" is present; a wrong type throws the type error
    // and leaves the map as it was.
    virtual void FromJson(const nlohmann::json& in) = 0;
};

using OrderBookTablePoolPtr = std::shared_ptr<IOrderBookTablePool>;

}  // namespace velkor::core::orders
