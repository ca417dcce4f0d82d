/*
 * Checks how a pool of order tables groups buy and sell rows into price levels, and how it adds,
 * removes, clones and reads them. The fixture makes BTC/USDT orders under one key and keeps one
 * pool per test. Add fills the tables, Group sets the price step and groups, and Levels and Level
 * read the resulting rows. Source rows stay in the tables, so a test can group the same orders at
 * several steps. The levels are those of the last successful grouping, so Group has to run before
 * they are read.
 */
#include "core/coins/Coin.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/orderbook/OrderBookTableData.h"
#include "core/orders/orderbook/OrderBookTablePool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace velkor::test::order_book_table_pool_test {

using namespace velkor::core;
using namespace velkor::core::orders;

namespace {
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto coinTable = std::make_shared<coins::Coins>(true);
        pairs = std::make_shared<currencies::CurrencyPairs>(std::make_shared<assets::Assets>(coinTable));
        alpha = coinTable->mainnet_coins[1]->coin_uid;  // BTC
        beta = coinTable->mainnet_coins[4]->coin_uid;   // USDT, price precision 3
        // The direction of the key matters: alpha comes before the slash and beta after it, and
        // the reverse key names no defined pair.
        key = alpha + "/" + beta;
    }

    OrderPtr Order(OrderOperation side, const std::string& id, const char* price, const char* amount = "1",
                   const char* lot = "0.1") const {
        const float100_t p(price);
        const float100_t a(amount);
        // The beta amount is derived from the price, so 2 at 10.2 carries a total of 20.4. Level
        // totals add up these figures.
        return std::make_shared<LimitOrder>(side, id, OrderAsset(alpha, "BTC", a, a, float100_t(lot)),
                                            OrderAsset(beta, "USDT", float100_t(a * p), float100_t(a * p), 0),
                                            p, OrderMaker(), 1);
    }

    void Add(OrderOperation side, const std::string& id, const char* price, const char* amount = "1",
             const char* lot = "0.1") {
        // A null result would mean that the order was not taken. ASSERT leaves only this helper,
        // so the calling test still goes on.
        ASSERT_NE(pool.AddOrder(key, Order(side, id, price, amount, lot)), nullptr);
    }

    // The processed rows of one side as (price, amount) texts.
    std::vector<std::pair<std::string, std::string>> Levels(bool buy) const {
        const auto tables = pool.GetTables(key);
        std::vector<std::pair<std::string, std::string>> levels;
        for (const auto& row : (buy ? tables.first : tables.second)->GetProcessedData()) {
            levels.emplace_back(row->GetValue("price").get<std::string>(),
                                row->GetValue("amount").get<std::string>());
        }
        return levels;
    }

    // A missing level makes at() throw, so a grouping with too few levels fails the test instead
    // of reading past the end. The result is a reference, and callers compare it at once, before
    // another grouping can change the rows.
    const nlohmann::json& Level(bool buy, size_t index, const char* field) const {
        const auto tables = pool.GetTables(key);
        return (buy ? tables.first : tables.second)->GetProcessedData().at(index)->GetValue(field);
    }

    // The step must be set before grouping, because GroupPriceLevels takes it from the pool and
    // not as an argument. The result is false when the step is refused.
    bool Group(const char* step, int32_t maximum = 13, const Orders& own = {}) {
        pool.SetPriceGroupLevel(key, step);
        return pool.GroupPriceLevels(pairs, key, maximum, own);
    }

    using Levels_t = std::vector<std::pair<std::string, std::string>>;
    std::shared_ptr<currencies::CurrencyPairs> pairs;
    std::string alpha;
    std::string beta;
    std::string key;
    OrderBookTablePool pool;
};
constexpr auto Buy = OrderOperation::Buy;
constexpr auto Sell = OrderOperation::Sell;
}  // namespace

TEST_F(PoolTest, GroupsByStepBestPriceFirst) {
    Add(Buy, "b1", "10.7", "1");
    Add(Buy, "b2", "10.2", "2");
    Add(Buy, "b3", "9.9", "4");
    Add(Sell, "s1", "12.0", "1");
    Add(Sell, "s2", "11.3", "4");
    ASSERT_TRUE(Group("1"));
    // Prices are rounded down to the step on both sides: 10.7 and 10.2 join in level 10 with 1 + 2
    // = 3, and 11.3 goes to level 11. Buys run from the highest level down and sells from the
    // lowest up.
    EXPECT_EQ(Levels(true), (Levels_t{{"10", "3"}, {"9", "4"}}));
    EXPECT_EQ(Levels(false), (Levels_t{{"11", "4"}, {"12", "1"}}));
    // The total adds the orders' own totals, 10.7 * 1 + 10.2 * 2 = 31.1. Level price times amount
    // would give 30.
    EXPECT_EQ(Level(true, 0, "total"), "31.1");
    // Relative volume against the largest level of the side; no own orders: mamount = amount.
    EXPECT_EQ(Level(true, 0, "rvolume"), "0.75");
    EXPECT_EQ(Level(true, 1, "rvolume"), "1");
    EXPECT_EQ(Level(false, 1, "rvolume"), "0.25");
    EXPECT_EQ(Level(true, 1, "mamount"), "4");
    EXPECT_EQ(Level(true, 0, "client"), false);
    // "cross" compares the level's lower bound: buy level 10 is below the best sell 11.3.
    EXPECT_EQ(Level(true, 0, "cross"), false);
    EXPECT_EQ(Level(false, 0, "cross"), false);
}

TEST_F(PoolTest, RangesAndGapsAndLimits) {
    Add(Buy, "b1", "10");
    Add(Buy, "b2", "15");
    Add(Buy, "b3", "3");
    ASSERT_TRUE(Group("1"));
    // Levels without orders are left out, so 10 follows 15 directly and the gaps do not use up the
    // maximum.
    EXPECT_EQ(Levels(true), (Levels_t{{"15", "1"}, {"10", "1"}, {"3", "1"}}));
    ASSERT_TRUE(Group("1", 2));
    EXPECT_EQ(Levels(true), (Levels_t{{"15", "1"}, {"10", "1"}}));
    // A maximum of 0 still yields the best level.
    ASSERT_TRUE(Group("1", 0));
    EXPECT_EQ(Levels(true), (Levels_t{{"15", "1"}}));
    ASSERT_TRUE(Group("0.001", -1));  // the maximum counts as unsigned: no limit
    EXPECT_EQ(Levels(true).size(), 3u);
    // All three prices lie below one step of 50, so they round down to a single level 0 with
    // amount 3.
    ASSERT_TRUE(Group("50"));
    EXPECT_EQ(Levels(true), (Levels_t{{"0", "3"}}));
}

TEST_F(PoolTest, CrossAndClientFlags) {
    Add(Buy, "b1", "12.6");
    Add(Buy, "b2", "10.5");
    Add(Sell, "s1", "11.2");
    Add(Sell, "mine", "13.5");
    // The own order is passed as a separate object and not as the row added above, so the client
    // flag cannot depend on object identity.
    ASSERT_TRUE(Group("1", 13, {Order(Sell, "mine", "13.5")}));
    EXPECT_EQ(Level(true, 0, "cross"), true);    // level 12 reaches the best sell 11.2
    EXPECT_EQ(Level(true, 1, "cross"), false);   // level 10 does not
    EXPECT_EQ(Level(false, 0, "cross"), true);   // level 11 reaches the best buy 12.6
    EXPECT_EQ(Level(false, 1, "cross"), false);  // level 13 does not
    EXPECT_EQ(Level(false, 1, "client"), true);
    EXPECT_EQ(Level(false, 0, "client"), false);
}

TEST_F(PoolTest, MatchableAmountsFollowLots) {
    Add(Sell, "mine", "10.5", "0.5", "0.1");
    Add(Buy, "small", "10.2", "0.05", "0.01");
    Add(Buy, "large", "9.5", "1", "0.1");
    // The own order is a sell, so it is the buy amounts that are filtered by what it could match.
    // Price plays no part: the buy at 9.5 counts as matchable although it lies below the own sell
    // at 10.5.
    ASSERT_TRUE(Group("1", 13, {Order(Sell, "mine", "10.5", "0.5", "0.1")}));
    // 0.05 in lots of 0.01 against lots of 0.1 rounds to 0: not matchable. 1 against 0.5: it is.
    EXPECT_EQ(Level(true, 0, "mamount"), "0");
    EXPECT_EQ(Level(true, 1, "mamount"), "1");
    // No own buys: the sell side shows its plain amounts.
    EXPECT_EQ(Level(false, 0, "mamount"), "0.5");
}

TEST_F(PoolTest, OwnOrdersOutsideTheTablesMatchNothing) {
    Add(Buy, "b1", "10.2");
    // The own list is not empty, so plain amounts are not shown as they would be without own
    // orders. The listed id has no row in the pool, which leaves nothing to match and gives 0.
    ASSERT_TRUE(Group("1", 13, {Order(Sell, "not-listed", "10.5")}));
    EXPECT_EQ(Level(true, 0, "mamount"), "0");
}

TEST_F(PoolTest, NonFiniteValuesAreSkippedAndGroupingEnds) {
    Add(Buy, "b1", "10.2");
    const auto nanRow =
        std::make_shared<OrderBookTableData>(std::numeric_limits<float100_t>::quiet_NaN(), float100_t(1),
                                             float100_t(1), std::string("nan-price"), float100_t("0.1"));
    // In calls that take a side as a number, 1 is the buy table and 2 the sell table.
    pool.AddData(key, 1, nanRow);
    Add(Buy, "inf", "inf");
    Add(Buy, "nan-amount", "10.4", "nan");
    Add(Buy, "b2", "8.1");
    // NaN is neither less than, greater than nor equal to another price, which breaks the strict
    // ordering that standard sorting needs. Many such rows make it likely that a grouping which
    // sorted them would go wrong.
    for (int i = 0; i < 50; ++i) {
        pool.AddData(
            key, 1,
            std::make_shared<OrderBookTableData>(std::numeric_limits<float100_t>::quiet_NaN(), float100_t(1),
                                                 float100_t(1), "nan-" + std::to_string(i), float100_t(1)));
    }
    ASSERT_TRUE(Group("1"));
    // Level 10 holds only the 1 of b1. The row at 10.4 would fall into it too, but its amount is
    // NaN, and the infinite price forms no level.
    EXPECT_EQ(Levels(true), (Levels_t{{"10", "1"}, {"8", "1"}}));
    // Steps that are not positive decimals are refused.
    EXPECT_FALSE(Group("-1"));
    EXPECT_FALSE(Group("0"));
    EXPECT_FALSE(Group("nan"));
    // The refused steps have left the two levels of the last successful grouping in place.
    EXPECT_EQ(Levels(true).size(), 2u);
}

// Deep books: the best levels hold more rows than are ordered at first, and a tie of 1,100 rows
// at the best bid spans that boundary; rows come in shuffled. A row whose data was changed in
// place and one read back from JSON are grouped by the price they hold now.
TEST_F(PoolTest, DeepBooksGroupAsAFullOrderingWould) {
    std::vector<std::tuple<OrderOperation, std::string, std::string>> orders;
    for (int i = 0; i < 1100; ++i) {
        orders.emplace_back(Buy, "tie" + std::to_string(i), "99");
    }
    // Sells fill the levels 100 to 119 and buys the levels 98 down to 80, with 100 rows each at
    // ten different tenths. Buy level 99 is left to the tied rows.
    for (int level = 0; level < 20; ++level) {
        for (int i = 0; i < 100; ++i) {
            const std::string tenth = "." + std::to_string(i % 10);
            orders.emplace_back(Sell, "s" + std::to_string(level) + "-" + std::to_string(i),
                                std::to_string(100 + level) + tenth);
            if (level > 0) {
                orders.emplace_back(Buy, "b" + std::to_string(level) + "-" + std::to_string(i),
                                    std::to_string(99 - level) + tenth);
            }
        }
    }
    // Shuffling before the rows are added keeps the result from leaning on insertion order.
    // Libraries may shuffle differently for the same seed, but the expected levels do not depend
    // on it.
    std::shuffle(orders.begin(), orders.end(), std::mt19937(11));
    for (const auto& [side, id, price] : orders) {
        Add(side, id, price.c_str());
    }
    // A sell beyond the shown levels moves into the best one through its data; a copy of a row
    // read back from JSON joins the third level.
    const auto [buyTable, sellTable] = pool.GetTables(key);
    for (const auto& row : sellTable->GetSourceData()) {
        if (row->GetValue("id") == "s19-0") {
            // This writes to the data of a row already in the table. The row stood at 119.0,
            // outside the 13 levels shown, and now belongs to level 100.
            row->GetData()["price"] = "100.5";
        }
    }
    nlohmann::json json;
    OrderBookTableDataToJson(json, std::make_shared<OrderBookTableData>(float100_t("102.5"), float100_t(7),
                                                                        float100_t(700), std::string("read"),
                                                                        float100_t("0.1")));
    OrderBookTableDataPtr read;
    OrderBookTableDataFromJson(json, read);
    ASSERT_NE(pool.AddData(key, 2, read), nullptr);

    ASSERT_TRUE(Group("1"));
    Levels_t buys{{"99", "1100"}};
    Levels_t sells;
    for (int level = 0; level < 13; ++level) {
        if (level > 0) {
            buys.emplace_back(std::to_string(99 - level), "100");
        }
        // Level 100 gains the moved row, 100 + 1 = 101, and level 102 gains the 7 of the row read
        // from JSON, 100 + 7 = 107.
        sells.emplace_back(std::to_string(100 + level), level == 0 ? "101" : level == 2 ? "107" : "100");
    }
    EXPECT_EQ(Levels(true), buys);
    EXPECT_EQ(Levels(false), sells);
    EXPECT_EQ(Level(true, 0, "cross"), false);
}

TEST_F(PoolTest, KeysWithoutItemsOrPairs) {
    EXPECT_FALSE(pool.GroupPriceLevels(pairs, key, 13, {}));
    EXPECT_EQ(pool.GetTables(key), std::make_pair(OrderBookTablePtr(), OrderBookTablePtr()));
    Add(Buy, "b1", "10.2");
    pool.SetPriceGroupLevel(key, "1");
    EXPECT_FALSE(pool.GroupPriceLevels(nullptr, key, 13, {}));
    // A pair is defined in one direction only, so the reversed key takes orders but cannot be
    // grouped.
    const std::string reversed = beta + "/" + alpha;
    pool.AddOrder(reversed, Order(Buy, "r", "1"));
    pool.SetPriceGroupLevel(reversed, "1");
    EXPECT_FALSE(pool.GroupPriceLevels(pairs, reversed, 13, {}));
    pool.AddOrder("no-slash", Order(Buy, "n", "1"));
    pool.SetPriceGroupLevel("no-slash", "1");
    EXPECT_FALSE(pool.GroupPriceLevels(pairs, "no-slash", 13, {}));
    EXPECT_TRUE(pool.GetTables(reversed).first->GetProcessedData().empty());
    // The rows are b1, r and n. Adding needs no defined pair and no slash in the key, and a failed
    // grouping removes nothing.
    EXPECT_EQ(pool.GetRowCount(), 3u);
}

TEST_F(PoolTest, SidesAndRemoval) {
    Add(Buy, "b1", "10");
    Add(Sell, "s1", "11");
    EXPECT_EQ(pool.RemoveOrderById(key, 2, "b1"), nullptr);  // not on the sell side
    EXPECT_NE(pool.RemoveOrderById(key, 1, "b1"), nullptr);
    // The order passed in is a new object with the same contents, so the row is not found by
    // address.
    EXPECT_NE(pool.RemoveOrder(key, Order(Sell, "s1", "11")), nullptr);
    EXPECT_EQ(pool.GetRowCount(), 0u);
}

TEST_F(PoolTest, JsonRoundTripAndClone) {
    Add(Buy, "b1", "10.7");
    Add(Sell, "s1", "11.3");
    ASSERT_TRUE(Group("0.1"));
    nlohmann::json j;
    pool.ToJson(j);
    EXPECT_EQ(j.at("currency_pairs").at(key).at("price_group_level"), "0.1");
    OrderBookTablePool read;
    read.FromJson(nlohmann::json::parse(j.dump()));
    EXPECT_TRUE(read.IsEqual(pool));

    const auto clone = pool.Clone();
    pool.AddOrder(key, Order(Buy, "b2", "10"));
    EXPECT_EQ(clone->GetRowCount(), 3u);  // the tables are shared

    EXPECT_THROW(read.FromJson({{"currency_pairs", nlohmann::json::array()}}), nlohmann::json::type_error);
    // A price step must be a JSON string, so the number 1 is refused.
    EXPECT_THROW(read.FromJson({{"currency_pairs", {{key, {{"price_group_level", 1}}}}}}),
                 nlohmann::json::type_error);
    // A failed read leaves the map as it was.
    OrderBookTablePool reference;
    // The JSON was written before b2 was added, so the reference holds what the other pool held
    // before its two failed reads.
    reference.FromJson(j);
    EXPECT_TRUE(read.IsEqual(reference));

    // An item without tables reads and groups without failing.
    OrderBookTablePool partial;
    // The item has a step but no tables. Grouping then has nothing to do and still reports
    // success, and a later AddOrder must be able to take an order under that key.
    partial.FromJson({{"currency_pairs", {{key, {{"price_group_level", "1"}}}}}});
    EXPECT_EQ(partial.GetTables(key).first, nullptr);
    EXPECT_TRUE(partial.GroupPriceLevels(pairs, key, 13, {}));
    EXPECT_NE(partial.AddOrder(key, Order(Buy, "b", "1")), nullptr);
}
}  // namespace velkor::test::order_book_table_pool_test
