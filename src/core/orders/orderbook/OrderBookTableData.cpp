/*
 * Holds one order-book row as JSON and keeps a parsed copy of its price beside it. The
 * constructor, FromJson and SetValue on "price" write the JSON first and then call KeepPrice,
 * which reads the price back through GetValue, so the copy follows the stored text. The free
 * functions at the end convert the row type and shared row pointers to and from JSON.
 */
#include "core/orders/orderbook/OrderBookTableData.h"

#include "core/coins/DecimalJsonFields.h"
#include "core/coins/JsonFields.h"
#include "core/orders/TaggedJson.h"

#include <exception>

namespace velkor::core::orders {

namespace {
// GetValue returns a reference, so its answer for an absent key must outlive the call.
const nlohmann::json kNull;

using jsonfields::EnumEntry;
constexpr EnumEntry kDataTypes[] = {{0, "None"}, {1, "Data"}};

// A failed parse becomes an empty result instead of an exception. A JSON number such as 1.5 also
// gives no price, since only strings are parsed.
std::optional<float100_t> ReadPrice(const nlohmann::json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    try {
        return velkor::utils::ParseFloat100(value.get_ref<const std::string&>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
}  // namespace

OrderBookTableData::OrderBookTableData(const float100_t& price, const float100_t& amount,
                                       const float100_t& total, const std::optional<std::string>& id,
                                       const std::optional<float100_t>& lotSize)
    : data_(nlohmann::json::object()) {
    jsonfields::WriteDecimal(data_, "price", price);
    KeepPrice();
    jsonfields::WriteDecimal(data_, "amount", amount);
    jsonfields::WriteDecimal(data_, "total", total);
    if (id) {
        data_["id"] = *id;
    }
    if (lotSize) {
        jsonfields::WriteDecimal(data_, "lotsize", *lotSize);
    }
}

std::unique_ptr<IOrderBookTableData> OrderBookTableData::Clone() const {
    return std::make_unique<OrderBookTableData>(*this);
}

const nlohmann::json& OrderBookTableData::GetValue(const std::string& key) const {
    if (!data_.is_object()) {
        return kNull;
    }
    const auto it = data_.find(key);
    return it == data_.end() ? kNull : *it;
}

bool OrderBookTableData::IsEqual(const IOrderBookTableData& other) const {
    // Compares the stored JSON, not the numbers: the price texts "1.0" and "1.00" make two rows
    // unequal.
    return data_ == other.GetData();
}

void OrderBookTableData::ToJson(nlohmann::json& out) const {
    out = data_;
}

void OrderBookTableData::FromJson(const nlohmann::json& in) {
    data_ = in;
    KeepPrice();
}

void OrderBookTableData::SetValue(const std::string& key, const nlohmann::json& value) {
    if (data_.is_null()) {
        data_ = nlohmann::json::object();
    }
    data_[key] = value;
    if (key == "price") {
        KeepPrice();
    }
}

void OrderBookTableData::KeepPrice() {
    price_ = ReadPrice(GetValue("price"));
    // Set even when no price could be read; KeptPrice still returns null then, because price_ is
    // empty.
    price_known_ = true;
}


void to_json(nlohmann::json& j, const OrderBookTableDataType& value) {
    jsonfields::EnumToJson(j, static_cast<int64_t>(value), kDataTypes);
}

void from_json(const nlohmann::json& j, OrderBookTableDataType& value) {
    value = static_cast<OrderBookTableDataType>(jsonfields::EnumFromJson(j, kDataTypes));
}

void OrderBookTableDataToJson(nlohmann::json& out, const OrderBookTableDataPtr& row) {
    TaggedToJson(out, row);
}

void OrderBookTableDataFromJson(const nlohmann::json& in, OrderBookTableDataPtr& row) {
    // Without both members the caller's row stays as it was. Only the presence of "type" matters
    // here, not its value.
    if (!in.is_object() || !in.contains("data") || !in.contains("type")) {
        return;
    }
    auto read = std::make_shared<OrderBookTableData>();
    read->FromJson(in.at("data"));
    row = std::move(read);
}

}  // namespace velkor::core::orders
