#include "core/orders/LimitOrder.h"
#include "core/orders/orderbook/OrderBookTable.h"
#include "core/orders/orderbook/OrderBookTableData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace velkor::core::orders;

namespace {
OrderPtr Order(const std::string& id, const char* price, const char* amount = "1") {
    const float100_t p(price);
    const float100_t a(amount);
    return std::make_shared<LimitOrder>(
        OrderOperation::Buy, id, OrderAsset("x", "XMR", a, a, float100_t("0.1")),
        OrderAsset("b", "BTC", float100_t(a * p), float100_t(a * p), 0), p, OrderMaker(), 1);
}

std::vector<std::string> Ids(const IOrderBookTable& table) {
    std::vector<std::string> ids;
    for (const auto& row : table.GetSourceData()) {
        ids.push_back(row->GetValue("id").get<std::string>());
    }
    return ids;
}
}  // namespace

TEST(OrderBookTable, RowsFromOrders) {
    OrderBookTable table;
    const auto row = table.AddOrder(Order("a", "0.00005", "2.50"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(
        row->GetData(),
        nlohmann::json(
            {{"price", "5e-05"}, {"amount", "2.5"}, {"total", "0.000125"}, {"id", "a"}, {"lotsize", "0.1"}}));
    EXPECT_EQ(row->GetValue("missing"), nlohmann::json());
    OrderBookTableData arrayRow;
    arrayRow.FromJson(nlohmann::json::array());
    EXPECT_TRUE(arrayRow.GetValue("price").is_null());
    OrderBookTableData empty;
    empty.SetValue("k", 1);
    EXPECT_EQ(empty.GetData(), nlohmann::json({{"k", 1}}));
}

TEST(OrderBookTable, AddUpdateRemoveKeepPlaces) {
    OrderBookTable table;
    table.AddOrder(Order("a", "1"));
    table.AddOrder(Order("b", "2"));
    table.AddOrder(Order("c", "3"));
    EXPECT_EQ(table.AddOrder(Order("b", "9")), nullptr);
    EXPECT_EQ(table.GetSourceData()[1]->GetValue("price"), "2");

    const auto updated = table.UpdateOrder(Order("b", "4"));
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(table.GetSourceData()[1]->GetValue("price"), "4");
    EXPECT_EQ(table.UpdateOrder(Order("z", "1")), nullptr);

    EXPECT_EQ(table.RemoveOrder("a")->GetValue("id"), "a");
    EXPECT_EQ(table.RemoveOrder("a"), nullptr);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"b", "c"}));

    // Rows without "id" match each other by their null id values.
    OrderBookTable rows;
    const auto noId = std::make_shared<OrderBookTableData>(float100_t(1), float100_t(1), float100_t(1));
    EXPECT_EQ(rows.AddData(noId), noId);
    EXPECT_EQ(rows.AddData(std::make_shared<OrderBookTableData>(float100_t(2), float100_t(2), float100_t(2))),
              nullptr);
    EXPECT_THROW(rows.AddOrder(Order("a", "1")), nlohmann::json::type_error);
    EXPECT_EQ(rows.RemoveData(noId), noId);
    EXPECT_TRUE(rows.GetSourceData().empty());
}

TEST(OrderBookTable, TaggedJsonRoundTrip) {
    auto table = std::make_shared<OrderBookTable>();
    table->AddOrder(Order("a", "1.5"));
    table->AddOrder(Order("b", "0.00002"));
    auto level = std::make_shared<OrderBookTableData>(float100_t(1), float100_t(3), float100_t(4));
    level->SetValue("client", true);
    table->SetProcessedData({level});
    nlohmann::json j;
    OrderBookTableToJson(j, table);
    EXPECT_EQ(j.at("type"), "OrderBookTable");
    EXPECT_EQ(j.at("data").at("processed_data")[0].at("type"), "Data");
    OrderBookTablePtr read;
    OrderBookTableFromJson(nlohmann::json::parse(j.dump()), read);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsEqual(*table));

    nlohmann::json none;
    OrderBookTableToJson(none, nullptr);
    EXPECT_EQ(none, nlohmann::json({{"data", nullptr}}));
    OrderBookTableDataToJson(none, nullptr);
    EXPECT_EQ(none, nlohmann::json({{"data", nullptr}}));
}

TEST(OrderBookTable, TaggedJsonReadingRules) {
    OrderBookTablePtr table;
    OrderBookTableFromJson({{"data", nlohmann::json::object()}}, table);
    EXPECT_EQ(table, nullptr);
    OrderBookTableFromJson({{"data", nlohmann::json::array()}, {"type", "OrderBookTable"}}, table);
    EXPECT_EQ(table, nullptr);
    OrderBookTableFromJson({{"data", nlohmann::json::object()}, {"type", "None"}}, table);
    EXPECT_NE(table, nullptr);

    OrderBookTableDataPtr row;
    OrderBookTableDataFromJson({{"data", nlohmann::json::array()}, {"type", "Data"}}, row);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->GetData().is_array());

    OrderBookTable keeps;
    keeps.AddOrder(Order("a", "1"));
    keeps.SetProcessedData({row});
    keeps.FromJson({{"processed_data", nlohmann::json::array()}});
    EXPECT_TRUE(keeps.GetProcessedData().empty());
    EXPECT_EQ(keeps.GetSourceData().size(), 1u);
    // Elements without "data" or "type" make no row and leave no hole.
    keeps.FromJson(
        {{"source_data", {{{"data", {{"id", "x"}}}}, {{"data", {{"id", "y"}}}, {"type", "Data"}}}}});
    EXPECT_EQ(Ids(keeps), std::vector<std::string>{"y"});
    EXPECT_THROW(keeps.FromJson({{"source_data", "rows"}}), nlohmann::json::type_error);
}

TEST(OrderBookTable, ClonesShareRows) {
    OrderBookTable table;
    table.AddOrder(Order("a", "1"));
    const auto clone = table.Clone();
    EXPECT_EQ(clone->GetSourceData()[0].get(), table.GetSourceData()[0].get());
    table.UpdateOrder(Order("a", "2"));
    EXPECT_EQ(clone->GetSourceData()[0]->GetValue("price"), "1");
    EXPECT_FALSE(clone->IsEqual(table));
}
