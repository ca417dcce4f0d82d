/*
 * Keeps a buy and a sell table for each pair key and passes order and row operations on to one of
 * them. These operations go through TableBySide, which creates missing entries and tables, while
 * GetTables and GroupPriceLevels only look a key up and never add it. GroupPriceLevels combines
 * the stored grouping step with the user's own orders and lets BuildPriceLevels write the levels
 * into the tables. Comparison and JSON cover both tables and the step.
 */
#include "core/orders/orderbook/OrderBookTablePool.h"

#include "core/orders/IOrder.h"
#include "core/orders/orderbook/OrderBookTable.h"
#include "core/orders/orderbook/PriceGrouping.h"

#include <nlohmann/json.hpp>

namespace velkor::core::orders {

namespace {
// Sides arrive as plain integers, and a value other than this one selects the sell table.
constexpr int kBuySide = static_cast<int>(OrderOperation::Buy);

// Two missing tables count as equal, but a missing table differs from an empty one.
bool TablesEqual(const OrderBookTablePtr& a, const OrderBookTablePtr& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->IsEqual(*b);
}

OrderBookTablePoolItem ItemFromJson(const nlohmann::json& in) {
    OrderBookTablePoolItem item;
    if (!in.is_object()) {
        return item;
    }
    if (const auto it = in.find("buy_table"); it != in.end()) {
        OrderBookTableFromJson(*it, item.buy_table);
    }
    if (const auto it = in.find("sell_table"); it != in.end()) {
        OrderBookTableFromJson(*it, item.sell_table);
    }
    if (const auto it = in.find("price_group_level"); it != in.end()) {
        // Throws when the member is present but not a string; FromJson then keeps the pairs it
        // had.
        item.price_group_level = it->get<std::string>();
    }
    return item;
}

currencies::CurrencyPairPtr FindPairByKey(const std::shared_ptr<currencies::CurrencyPairs>& pairs,
                                          const std::string& key) {
    // Splits at the first slash, so "AAA/BBB" looks up "AAA" and "BBB", while "A/B/C" would look
    // up "A" and "B/C".
    const size_t slash = key.find('/');
    if (slash == std::string::npos || !pairs) {
        return nullptr;
    }
    return pairs->Find(key.substr(0, slash), key.substr(slash + 1));
}
}  // namespace

std::unique_ptr<IOrderBookTablePool> OrderBookTablePool::Clone() const {
    // The map is copied, but its table pointers are shared, so both pools refer to the same table
    // objects.
    return std::make_unique<OrderBookTablePool>(*this);
}

// Counts source rows, not the price levels made by grouping, and a missing table adds zero.
size_t OrderBookTablePool::GetRowCount() const {
    size_t count = 0;
    for (const auto& [key, item] : currency_pairs_) {
        count += item.buy_table ? item.buy_table->GetSourceData().size() : 0;
        count += item.sell_table ? item.sell_table->GetSourceData().size() : 0;
    }
    return count;
}

OrderBookTablePoolItem& OrderBookTablePool::GetOrCreateItem(const std::string& key) {
    // Inserts an empty item for a new key. Map entries do not move, so the returned reference
    // stays valid while other keys are added.
    OrderBookTablePoolItem& item = currency_pairs_[key];
    // An item read from JSON may lack a table; table operations give it an empty one.
    if (!item.buy_table) {
        item.buy_table = std::make_shared<OrderBookTable>();
    }
    if (!item.sell_table) {
        item.sell_table = std::make_shared<OrderBookTable>();
    }
    return item;
}

// Removals come through here too, so removing from an unknown key returns no early answer but
// first adds that key with two empty tables.
IOrderBookTable& OrderBookTablePool::TableBySide(const std::string& key, int side) {
    OrderBookTablePoolItem& item = GetOrCreateItem(key);
    return side == kBuySide ? *item.buy_table : *item.sell_table;
}

IOrderBookTable& OrderBookTablePool::TableByOperation(const std::string& key, const OrderPtr& order) {
    return TableBySide(key, static_cast<int>(order->GetOperation()));
}

OrderBookTableDataPtr OrderBookTablePool::AddOrder(const std::string& key, const OrderPtr& order) {
    return TableByOperation(key, order).AddOrder(order);
}

OrderBookTableDataPtr OrderBookTablePool::UpdateOrder(const std::string& key, const OrderPtr& order) {
    return TableByOperation(key, order).UpdateOrder(order);
}

OrderBookTableDataPtr OrderBookTablePool::RemoveOrderById(const std::string& key, int side,
                                                          const std::string& id) {
    return TableBySide(key, side).RemoveOrder(id);
}

OrderBookTableDataPtr OrderBookTablePool::RemoveOrder(const std::string& key, const OrderPtr& order) {
    return TableByOperation(key, order).RemoveOrder(order->GetId());
}

OrderBookTableDataPtr OrderBookTablePool::AddData(const std::string& key, int side,
                                                  const OrderBookTableDataPtr& row) {
    return TableBySide(key, side).AddData(row);
}

OrderBookTableDataPtr OrderBookTablePool::UpdateData(const std::string& key, int side,
                                                     const OrderBookTableDataPtr& row) {
    return TableBySide(key, side).UpdateData(row);
}

OrderBookTableDataPtr OrderBookTablePool::RemoveData(const std::string& key, int side,
                                                     const OrderBookTableDataPtr& row) {
    return TableBySide(key, side).RemoveData(row);
}

bool OrderBookTablePool::SetTables(const std::string& key, const OrderBookTablePtr& buy,
                                   const OrderBookTablePtr& sell) {
    // Replaces both tables, even with null, but leaves an existing price_group_level alone, so new
    // book data does not reset the chosen grouping.
    OrderBookTablePoolItem& item = currency_pairs_[key];
    item.buy_table = buy;
    item.sell_table = sell;
    return true;
}

// Unknown keys give two nulls, but a known key can also give null for a table, so callers must
// check each pointer.
std::pair<OrderBookTablePtr, OrderBookTablePtr> OrderBookTablePool::GetTables(const std::string& key) const {
    const auto it = currency_pairs_.find(key);
    if (it == currency_pairs_.end()) {
        return {nullptr, nullptr};
    }
    return {it->second.buy_table, it->second.sell_table};
}

void OrderBookTablePool::SetPriceGroupLevel(const std::string& key, const std::string& level) {
    GetOrCreateItem(key).price_group_level = level;
}

bool OrderBookTablePool::GroupPriceLevels(const std::shared_ptr<currencies::CurrencyPairs>& pairs,
                                          const std::string& key, int32_t maximum, const Orders& ownOrders) {
    Orders ownBuys;
    Orders ownSells;
    for (const OrderPtr& order : ownOrders) {
        // Null orders and orders of other pairs are dropped, so the grouping marks and matches
        // only orders whose assets uid equals this key.
        if (order && order->GetAssetsUid() == key) {
            (order->GetOperation() == OrderOperation::Buy ? ownBuys : ownSells).push_back(order);
        }
    }
    const auto it = currency_pairs_.find(key);
    if (it == currency_pairs_.end()) {
        return false;
    }
    const currencies::CurrencyPairPtr pair = FindPairByKey(pairs, key);
    if (!pair) {
        return false;
    }
    // The const applies to the item's pointers, not to the tables behind them, which is why the
    // grouping can still replace their processed rows. A missing table is passed as null, which
    // BuildPriceLevels treats as an empty side.
    const OrderBookTablePoolItem& item = it->second;
    return BuildPriceLevels(*pair, static_cast<uint32_t>(maximum), ownBuys, ownSells, item.price_group_level,
                            item.buy_table.get(), item.sell_table.get());
}

bool OrderBookTablePool::IsEqual(const IOrderBookTablePool& other) const {
    const auto* pool = dynamic_cast<const OrderBookTablePool*>(&other);
    if (pool == nullptr || pool->currency_pairs_.size() != currency_pairs_.size()) {
        return false;
    }
    // Both maps are sorted by key and have equal sizes, checked above. Walking them in step
    // therefore compares matching entries, and this iterator cannot pass its end inside the loop.
    auto theirs = pool->currency_pairs_.begin();
    for (const auto& [key, item] : currency_pairs_) {
        if (key != theirs->first || !TablesEqual(item.buy_table, theirs->second.buy_table) ||
            !TablesEqual(item.sell_table, theirs->second.sell_table) ||
            item.price_group_level != theirs->second.price_group_level) {
            return false;
        }
        ++theirs;
    }
    return true;
}

void OrderBookTablePool::ToJson(nlohmann::json& out) const {
    nlohmann::json pairs = nlohmann::json::object();
    for (const auto& [key, item] : currency_pairs_) {
        nlohmann::json& entry = pairs[key];
        OrderBookTableToJson(entry["buy_table"], item.buy_table);
        entry["price_group_level"] = item.price_group_level;
        OrderBookTableToJson(entry["sell_table"], item.sell_table);
    }
    out = nlohmann::json::object();
    out["currency_pairs"] = std::move(pairs);
}

void OrderBookTablePool::FromJson(const nlohmann::json& in) {
    if (!in.is_object()) {
        return;
    }
    const auto it = in.find("currency_pairs");
    if (it == in.end()) {
        return;
    }
    if (!it->is_object()) {
        // A member of the wrong type throws the library's own type error, whereas a missing member
        // is ignored and changes nothing.
        throw nlohmann::json::type_error::create(
            302, std::string("type must be object, but is ") + it->type_name(), &*it);
    }
    // Read into a separate map first, so an exception from any item leaves the current pairs
    // untouched. On success the old pairs are replaced, not merged.
    std::map<std::string, OrderBookTablePoolItem> read;
    for (const auto& [key, value] : it->items()) {
        read[key] = ItemFromJson(value);
    }
    currency_pairs_ = std::move(read);
}

}  // namespace velkor::core::orders
