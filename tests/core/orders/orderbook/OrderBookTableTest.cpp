/*
 * Checks a table of order book rows: orders go in, become rows of values looked up by "id", and
 * come out again as ordered lists, as JSON or through clones. Adding, updating and removing all
 * depend on a search by id; a refused or fruitless call returns null, while a stored id that is
 * not text makes the search throw. The helpers build orders and list the row ids, so a test can
 * state the expected sequence in one line. The random test replays its steps on a plain vector and
 * compares the outcome of each call, then the final rows.
 */
#include "core/orders/LimitOrder.h"
#include "core/orders/orderbook/OrderBookTable.h"
#include "core/orders/orderbook/OrderBookTableData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>

namespace velkor::test::order_book_table_test {

using namespace velkor::core::orders;

namespace {
// The BTC side is derived as amount times price, so "0.00005" and "2.50" give 0.000125. Passing
// numbers as text keeps them from being rounded through a double first. The lot size is fixed at
// 0.1, which the expected row below relies on.
OrderPtr Order(const std::string& id, const char* price, const char* amount = "1") {
    const float100_t p(price);
    const float100_t a(amount);
    return std::make_shared<LimitOrder>(
        OrderOperation::Buy, id, OrderAsset("x", "XMR", a, a, float100_t("0.1")),
        OrderAsset("b", "BTC", float100_t(a * p), float100_t(a * p), 0), p, OrderMaker(), 1);
}

// Works only on rows whose id is text: a missing id is a null value, and get<std::string>() throws
// type_error on it.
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
    // Numbers are held as text in their shortest form: 0.00005 reads "5e-05" and "2.50" loses its
    // last zero. The total is 0.00005 * 2.5 = 0.000125.
    EXPECT_EQ(
        row->GetData(),
        nlohmann::json(
            {{"price", "5e-05"}, {"amount", "2.5"}, {"total", "0.000125"}, {"id", "a"}, {"lotsize", "0.1"}}));
    // Asking for an absent key gives null instead of throwing, and the same holds for a row whose
    // data is an array and has no keys.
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
    // A second "b" is refused, not merged: the stored price stays "2" and does not become "9".
    EXPECT_EQ(table.AddOrder(Order("b", "9")), nullptr);
    EXPECT_EQ(table.GetSourceData()[1]->GetValue("price"), "2");

    // An update keeps the row's index, so "b" is still at 1 with its new price.
    const auto updated = table.UpdateOrder(Order("b", "4"));
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(table.GetSourceData()[1]->GetValue("price"), "4");
    // Updating an unknown id does not insert it; the id list after the removal below shows no "z".
    EXPECT_EQ(table.UpdateOrder(Order("z", "1")), nullptr);

    EXPECT_EQ(table.RemoveOrder("a")->GetValue("id"), "a");
    EXPECT_EQ(table.RemoveOrder("a"), nullptr);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"b", "c"}));

    // Rows without "id" match each other by their null id values.
    OrderBookTable rows;
    const auto noId = std::make_shared<OrderBookTableData>(float100_t(1), float100_t(1), float100_t(1));
    EXPECT_EQ(rows.AddData(noId), noId);
    // The numbers differ from those of the first row, but only the ids are compared, and null
    // equals null.
    EXPECT_EQ(rows.AddData(std::make_shared<OrderBookTableData>(float100_t(2), float100_t(2), float100_t(2))),
              nullptr);
    // Here a text id is sought, so the stored null id has to be read as text, which throws.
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
    // Going through dump and parse makes the comparison cover the written text, not just the JSON
    // object in memory.
    OrderBookTableFromJson(nlohmann::json::parse(j.dump()), read);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsEqual(*table));

    nlohmann::json none;
    // A null pointer is written without a "type" key. The reader makes no object when that key is
    // absent, so null stays null on the way back.
    OrderBookTableToJson(none, nullptr);
    EXPECT_EQ(none, nlohmann::json({{"data", nullptr}}));
    OrderBookTableDataToJson(none, nullptr);
    EXPECT_EQ(none, nlohmann::json({{"data", nullptr}}));
}

TEST(OrderBookTable, TaggedJsonReadingRules) {
    OrderBookTablePtr table;
    // Making a table takes an object under "data" and a "type" key, whose text may be anything,
    // even "None". The pointer is still null before the third call, so a non-null value there can
    // only come from that call.
    OrderBookTableFromJson({{"data", nlohmann::json::object()}}, table);
    EXPECT_EQ(table, nullptr);
    OrderBookTableFromJson({{"data", nlohmann::json::array()}, {"type", "OrderBookTable"}}, table);
    EXPECT_EQ(table, nullptr);
    OrderBookTableFromJson({{"data", nlohmann::json::object()}, {"type", "None"}}, table);
    EXPECT_NE(table, nullptr);

    OrderBookTableDataPtr row;
    // Unlike a table, a row accepts an array as its data and keeps it as it is.
    OrderBookTableDataFromJson({{"data", nlohmann::json::array()}, {"type", "Data"}}, row);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->GetData().is_array());

    OrderBookTable keeps;
    keeps.AddOrder(Order("a", "1"));
    keeps.SetProcessedData({row});
    // Only the lists named in the JSON are replaced: processed_data becomes empty, while the
    // absent source_data keeps its one row.
    keeps.FromJson({{"processed_data", nlohmann::json::array()}});
    EXPECT_TRUE(keeps.GetProcessedData().empty());
    EXPECT_EQ(keeps.GetSourceData().size(), 1u);
    // Elements without "data" or "type" make no row and leave no hole.
    keeps.FromJson(
        {{"source_data", {{{"data", {{"id", "x"}}}}, {{"data", {{"id", "y"}}}, {"type", "Data"}}}}});
    // The list that was read replaces the old one, so "a" is gone; "x" lacks a "type" and is
    // skipped, which puts "y" first.
    EXPECT_EQ(Ids(keeps), std::vector<std::string>{"y"});
    EXPECT_THROW(keeps.FromJson({{"source_data", "rows"}}), nlohmann::json::type_error);
}

TEST(OrderBookTable, ClonesShareRows) {
    OrderBookTable table;
    table.AddOrder(Order("a", "1"));
    const auto clone = table.Clone();
    EXPECT_EQ(clone->GetSourceData()[0].get(), table.GetSourceData()[0].get());
    // The clone holds the same row object, so the update must put a new row in this table's list.
    // Changing the shared row in place would also change the price the clone reports.
    table.UpdateOrder(Order("a", "2"));
    EXPECT_EQ(clone->GetSourceData()[0]->GetValue("price"), "1");
    EXPECT_FALSE(clone->IsEqual(table));
}

TEST(OrderBookTable, FindsRowsByIdThroughLongMixedSequencesLikeAWalkFromTheFirstRow) {
    // Against a plain list walked from the front: the same rows, in the same places, every step.
    OrderBookTable table;
    std::vector<std::pair<std::string, std::string>> expected;
    // The fixed seed gives the same sequence on each run. With 40 ids over 3000 steps, ids come
    // back often, so calls meet both present and absent rows.
    std::mt19937 random(11);
    for (int step = 0; step < 3000; ++step) {
        const std::string id = "o" + std::to_string(random() % 40);
        const std::string price = std::to_string(1 + random() % 9);
        // Looked up before the table is touched, and again in each step, because emplace_back and
        // erase can invalidate the iterator.
        const auto place = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == id; });
        switch (random() % 3) {
            case 0:
                EXPECT_EQ(table.AddOrder(Order(id, price.c_str())) != nullptr, place == expected.end());
                if (place == expected.end()) {
                    expected.emplace_back(id, price);
                }
                break;
            case 1:
                EXPECT_EQ(table.UpdateOrder(Order(id, price.c_str())) != nullptr, place != expected.end());
                if (place != expected.end()) {
                    place->second = price;
                }
                break;
            default:
                EXPECT_EQ(table.RemoveOrder(id) != nullptr, place != expected.end());
                if (place != expected.end()) {
                    expected.erase(place);
                }
        }
        // A clone and its original go their own ways afterwards.
        if (step == 1500) {
            auto clone = table.Clone();
            // The clone drops its first row only. If the two shared a list or a lookup, the
            // original would lose that row too and drift from the expected vector. "none" can
            // match no row, as the ids are "o" plus a number.
            clone->RemoveOrder(expected.empty() ? "none" : expected.front().first);
        }
    }
    // Sizes must agree before the loop indexes both lists.
    ASSERT_EQ(table.GetSourceData().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table.GetSourceData()[i]->GetValue("id"), expected[i].first);
        EXPECT_EQ(table.GetSourceData()[i]->GetValue("price"), expected[i].second);
    }

    // Stored rows may repeat an id: the first is found, then the next once the first has gone.
    OrderBookTable stored;
    // Reading JSON accepts the repeated "d" that AddOrder would refuse, so removal has to cope
    // with it.
    stored.FromJson({{"source_data",
                      {{{"data", {{"id", "d"}, {"price", "1"}}}, {"type", "Data"}},
                       {{"data", {{"id", "e"}, {"price", "2"}}}, {"type", "Data"}},
                       {{"data", {{"id", "d"}, {"price", "3"}}}, {"type", "Data"}}}}});
    EXPECT_EQ(stored.RemoveOrder("d")->GetValue("price"), "1");
    EXPECT_EQ(stored.RemoveOrder("d")->GetValue("price"), "3");
    EXPECT_EQ(stored.RemoveOrder("d"), nullptr);
    EXPECT_EQ(Ids(stored), std::vector<std::string>{"e"});

    // A row whose id is not a text stops every search that would walk past it.
    OrderBookTable bad;
    bad.FromJson({{"source_data",
                   {{{"data", {{"id", "a"}}}, {"type", "Data"}},
                    {{"data", {{"id", 5}}}, {"type", "Data"}},
                    {{"data", {{"id", "c"}}}, {"type", "Data"}}}}});
    // The walk to "c" meets the id 5 first. An unknown id such as "zz" throws for the same reason,
    // instead of giving null.
    EXPECT_THROW(bad.UpdateOrder(Order("c", "1")), nlohmann::json::type_error);
    EXPECT_THROW(bad.RemoveOrder("zz"), nlohmann::json::type_error);
    // "a" stands before the row with id 5, so the search ends in time. Once "a" is removed, that
    // row is first and "c" is still out of reach.
    EXPECT_NE(bad.UpdateOrder(Order("a", "2")), nullptr);
    EXPECT_NE(bad.RemoveOrder("a"), nullptr);
    EXPECT_THROW(bad.RemoveOrder("c"), nlohmann::json::type_error);
}
}  // namespace velkor::test::order_book_table_test
