/*
 * Keeps the source rows and grouped price levels of one side of an order book, and converts them
 * to and from JSON. Order operations find their row through an index from text id to row object,
 * built on the first find and then patched in step with the list. Row operations and FromJson
 * change the source rows without patching it, so they mark it invalid and the next FindById
 * rebuilds it. The processed rows have no part in the index.
 */
#include "core/orders/orderbook/OrderBookTable.h"

#include "core/coins/JsonFields.h"
#include "core/orders/IOrder.h"
#include "core/orders/TaggedJson.h"
#include "core/orders/orderbook/OrderBookTableData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace velkor::core::orders {

namespace {
using jsonfields::EnumEntry;
constexpr EnumEntry kTableTypes[] = {{0, "None"}, {1, "OrderBookTable"}};

OrderBookTableDataPtr RowFromOrder(const IOrder& order) {
    return std::make_shared<OrderBookTableData>(order.GetPrice(), order.GetAlphaAsset().current_amount,
                                                order.GetBetaAsset().current_amount, order.GetId(),
                                                order.GetAlphaAsset().lot_size);
}

bool RowsEqual(const OrderBookTableRows& a, const OrderBookTableRows& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Two empty places count as equal and one empty place as a difference; IsEqual runs only
        // when both rows exist.
        if (!a[i] || !b[i] ? (a[i] || b[i]) : !a[i]->IsEqual(*b[i])) {
            return false;
        }
    }
    return true;
}

nlohmann::json RowsToJson(const OrderBookTableRows& rows) {
    nlohmann::json array = nlohmann::json::array();
    for (const OrderBookTableDataPtr& row : rows) {
        OrderBookTableDataToJson(array.emplace_back(), row);
    }
    return array;
}

OrderBookTableRows RowsFromJson(const nlohmann::json& in) {
    // A value that is not an array throws here, before the caller's list is assigned, so that list
    // keeps its old rows.
    const auto elements = in.get<std::vector<nlohmann::json>>();
    OrderBookTableRows rows;
    rows.reserve(elements.size());
    for (const nlohmann::json& element : elements) {
        OrderBookTableDataPtr row;
        OrderBookTableDataFromJson(element, row);
        // An element without "data" or "type" makes no row; leaving no hole keeps the finds and
        // the grouping from ever meeting a null row.
        if (row) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}
}  // namespace

std::unique_ptr<IOrderBookTable> OrderBookTable::Clone() const {
    // The copied index stays usable: it points at row objects, not positions, and the clone's own
    // list keeps those shared rows alive.
    return std::make_unique<OrderBookTable>(*this);
}

void OrderBookTable::RebuildIdIndex() {
    id_index_.clear();
    first_bad_id_.reset();
    duplicate_ids_ = false;
    for (size_t i = 0; i < source_data_.size(); ++i) {
        const nlohmann::json& value = source_data_[i]->GetValue("id");
        if (!value.is_string()) {
            if (!first_bad_id_) {
                first_bad_id_ = i;
            }
            continue;
        }
        // emplace does not overwrite, so the first row with an id keeps the entry and a later one
        // only sets the duplicate flag. The raw pointer holds as long as the row stays in the
        // list.
        if (!id_index_.emplace(value.get_ref<const std::string&>(), source_data_[i].get()).second) {
            duplicate_ids_ = true;
        }
    }
    index_valid_ = true;
}

OrderBookTableRows::iterator OrderBookTable::FindById(const std::string& id) {
    if (!index_valid_) {
        RebuildIdIndex();
    }
    auto it = source_data_.end();
    if (const auto found = id_index_.find(id); found != id_index_.end()) {
        // The index gives the row, not its position, so removals need no renumbering. The position
        // comes from a walk that compares addresses and reads no JSON.
        it = std::find_if(source_data_.begin(), source_data_.end(),
                          [row = found->second](const OrderBookTableDataPtr& r) { return r.get() == row; });
    }
    // A walk from the first row meets a row without a text id before the match: the JSON
    // library's type error, as reading that id as a text gives.
    if (first_bad_id_ && (it == source_data_.end() || *first_bad_id_ < size_t(it - source_data_.begin()))) {
        // Called only for its exception. With the ids "a", 7 and "b", finding "a" succeeds because
        // it stands before the bad row, while finding "b" or an absent id throws.
        source_data_[*first_bad_id_]->GetValue("id").get<std::string>();
    }
    return it;
}

OrderBookTableRows::iterator OrderBookTable::FindByIdValue(const OrderBookTableDataPtr& row) {
    const nlohmann::json& id = row->GetValue("id");
    for (auto it = source_data_.begin(); it != source_data_.end(); ++it) {
        // Compares JSON values of whatever type, so an id that is not a text does not throw here,
        // unlike in FindById. A missing id reads as null, and null equals null.
        if ((*it)->GetValue("id") == id) {
            return it;
        }
    }
    return source_data_.end();
}

OrderBookTableDataPtr OrderBookTable::AddOrder(const OrderPtr& order) {
    if (FindById(order->GetId()) != source_data_.end()) {
        return nullptr;
    }
    source_data_.push_back(RowFromOrder(*order));
    // FindById has just made the index valid, so adding this one entry keeps it complete without a
    // rebuild.
    id_index_.emplace(order->GetId(), source_data_.back().get());
    return source_data_.back();
}

OrderBookTableDataPtr OrderBookTable::UpdateOrder(const OrderPtr& order) {
    const auto it = FindById(order->GetId());
    if (it == source_data_.end()) {
        return nullptr;
    }
    *it = RowFromOrder(*order);
    // Must overwrite the entry: the replaced row may already be freed, and the old pointer would
    // no longer match a listed row.
    id_index_[order->GetId()] = it->get();
    return *it;
}

OrderBookTableDataPtr OrderBookTable::RemoveOrder(const std::string& id) {
    const auto it = FindById(id);
    if (it == source_data_.end()) {
        return nullptr;
    }
    // Takes its own reference first, because the erase destroys the list's pointer and invalidates
    // the iterator.
    OrderBookTableDataPtr removed = *it;
    source_data_.erase(it);
    // With two rows of id "a", erasing the key would hide the second one, so the index is rebuilt
    // instead. With unique text ids, dropping the one key is enough.
    if (duplicate_ids_ || first_bad_id_) {
        index_valid_ = false;  // another row may now be the first with the id, or the bad row moved
    } else {
        id_index_.erase(id);
    }
    return removed;
}

OrderBookTableDataPtr OrderBookTable::AddData(const OrderBookTableDataPtr& row) {
    if (FindByIdValue(row) != source_data_.end()) {
        return nullptr;
    }
    source_data_.push_back(row);
    // The row's id may be missing, not a text, or changed by its maker, so the index is left to a
    // rebuild, which sorts out such cases.
    index_valid_ = false;
    return row;
}

OrderBookTableDataPtr OrderBookTable::UpdateData(const OrderBookTableDataPtr& row) {
    const auto it = FindByIdValue(row);
    if (it == source_data_.end()) {
        return nullptr;
    }
    *it = row;
    // The index may still point at the row just replaced.
    index_valid_ = false;
    return row;
}

OrderBookTableDataPtr OrderBookTable::RemoveData(const OrderBookTableDataPtr& row) {
    const auto it = FindByIdValue(row);
    if (it == source_data_.end()) {
        return nullptr;
    }
    OrderBookTableDataPtr removed = *it;
    source_data_.erase(it);
    index_valid_ = false;
    return removed;
}

bool OrderBookTable::IsEqual(const IOrderBookTable& other) const {
    return RowsEqual(source_data_, other.GetSourceData()) &&
           RowsEqual(processed_data_, other.GetProcessedData());
}

void OrderBookTable::ToJson(nlohmann::json& out) const {
    out = nlohmann::json::object();
    out["source_data"] = RowsToJson(source_data_);
    out["processed_data"] = RowsToJson(processed_data_);
}

void OrderBookTable::FromJson(const nlohmann::json& in) {
    if (!in.is_object()) {
        return;
    }
    if (const auto it = in.find("source_data"); it != in.end()) {
        source_data_ = RowsFromJson(*it);
        // The old rows may be gone after the assignment, so their pointers in the index must not
        // be used again.
        index_valid_ = false;
    }
    if (const auto it = in.find("processed_data"); it != in.end()) {
        processed_data_ = RowsFromJson(*it);
    }
}

OrderBookTablePtr CopyLevels(const IOrderBookTable& table) {
    auto copy = std::make_shared<OrderBookTable>();
    // The list is copied on the way into the new table, so a later regrouping of the original does
    // not change the copy's levels.
    copy->SetProcessedData(table.GetProcessedData());
    return copy;
}

void to_json(nlohmann::json& j, const OrderBookTableType& value) {
    jsonfields::EnumToJson(j, static_cast<int64_t>(value), kTableTypes);
}

void from_json(const nlohmann::json& j, OrderBookTableType& value) {
    value = static_cast<OrderBookTableType>(jsonfields::EnumFromJson(j, kTableTypes));
}

void OrderBookTableToJson(nlohmann::json& out, const OrderBookTablePtr& table) {
    TaggedToJson(out, table);
}

void OrderBookTableFromJson(const nlohmann::json& in, OrderBookTablePtr& table) {
    if (!in.is_object()) {
        return;
    }
    const auto data = in.find("data");
    // Only the presence of "type" is tested, not its value, since there is one table class to
    // build.
    if (data == in.end() || !data->is_object() || !in.contains("type")) {
        return;
    }
    auto read = std::make_shared<OrderBookTable>();
    read->FromJson(*data);
    // Assigned after parsing has succeeded, so an exception leaves the caller's table in place.
    table = std::move(read);
}

}  // namespace velkor::core::orders
