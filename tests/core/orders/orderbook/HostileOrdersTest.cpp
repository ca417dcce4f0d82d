// Orders as a hostile peer might send them: every decimal field drawn from ordinary, extreme,
// non-finite and malformed texts, and values of the wrong JSON type. Reading, validating and
// grouping them must end, refuse what is unusable, and never put a non-finite number in a level.

#include "core/coins/Coin.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/orders/OrderJson.h"
#include "core/orders/OrderValidator.h"
#include "core/orders/orderbook/OrderBookTablePool.h"

#include <gtest/gtest.h>
#include <boost/math/special_functions/fpclassify.hpp>
#include <nlohmann/json.hpp>

#include <random>

namespace velkor::test::hostile_orders_test {

using namespace velkor::core;
using namespace velkor::core::orders;

// A single pool collects the readable orders of all rounds, accepted or refused, so the grouping
// at the end meets usable and unusable rows mixed in the same two tables.
TEST(HostileOrders, ReadValidateAndGroupWithoutFault) {
    auto coinTable = std::make_shared<coins::Coins>(true);
    auto assetTable = std::make_shared<assets::Assets>(coinTable);
    auto pairs = std::make_shared<currencies::CurrencyPairs>(assetTable);
    const std::string alpha = coinTable->mainnet_coins[0]->coin_uid;
    const std::string beta = coinTable->mainnet_coins[1]->coin_uid;
    const std::string key = alpha + "/" + beta;

    // Decimals are read from JSON strings, so the number 3.5 makes reading throw although its
    // value is ordinary.
    const std::vector<nlohmann::json> decimals = {
        "1",
        "0.5",
        "0.005",
        "250.75",
        "0",
        "-1",
        "nan",
        "-nan",
        "inf",
        "-inf",
        "1e-400",
        "1e400",
        "1e76",
        "x",
        "",
        "0.0000000000000000000000000001",
        nlohmann::json(3.5),
        nullptr,
    };
    // The fixed seed draws the same orders on each run, so a failure can be repeated and the
    // counts at the end do not vary. The remainder is used instead of a standard distribution,
    // whose results may differ between libraries.
    std::mt19937 random(20261213);
    auto pick = [&](const std::vector<nlohmann::json>& from) { return from[random() % from.size()]; };

    OrderBookTablePool pool;
    size_t read = 0;
    size_t accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        const bool buy = random() % 2 == 0;
        const nlohmann::json envelope = {
            {"type", random() % 5 == 0 ? "Floating" : "Limit"},
            {"data",
             {{"creation_timestamp", 1700000000000},
              {"operation", buy ? "Buy" : "Sell"},
              {"id", "order-" + std::to_string(i)},
              {"assets_uid", key},
              {"price", pick(decimals)},
              {"percent", pick(decimals)},
              {"alpha_asset",
               {{"coin_uid", alpha},
                {"coin_code", "XMR"},
                {"total_amount", pick(decimals)},
                {"current_amount", pick(decimals)},
                {"lot_size", pick({"0.1", "0.5", "1", "nan", "0"})}}},
              {"beta_asset",
               {{"coin_uid", beta},
                {"coin_code", "BTC"},
                {"total_amount", pick(decimals)},
                {"current_amount", pick(decimals)},
                {"lot_size", "0"}}},
              {"maker", {{"id", "peer"}, {"network_address", "addr"}}}}},
        };
        // The pointer is new and null in each round, so the catch block can check that a failed
        // read has left it unset.
        OrderPtr order;
        try {
            OrderFromJson(envelope, order);
        } catch (const std::exception&) {
            EXPECT_EQ(order, nullptr);
            continue;
        }
        ASSERT_NE(order, nullptr);
        ++read;
        const auto [valid, message] = OrderValidator::Validate(assetTable, pairs, std::nullopt, {order});
        if (!valid) {
            EXPECT_FALSE(message.empty());
            // Grouping has to cope with whatever reaches the book, accepted or not.
            pool.AddOrder(key, order);
            continue;
        }
        ++accepted;
        // Both price checks are needed, because positive infinity is greater than 0 as well.
        EXPECT_TRUE(boost::multiprecision::isfinite(order->GetPrice()));
        EXPECT_GT(order->GetPrice(), 0);
        EXPECT_GT(order->GetAlphaAsset().current_amount, 0);
        pool.AddOrder(key, order);
    }
    // If reading or validation came to refuse everything, the loop would have little to check and
    // would still pass. These counts make sure that both stages let orders through.
    EXPECT_GT(read, 100u);
    EXPECT_GT(accepted, 0u);

    const Orders own;
    // Each step groups the same source rows anew. At 1000 the prices 0.005 and 250.75 share the
    // level 0, while at 0.001 they lie far apart.
    for (const char* step : {"0.001", "1", "1000", "0.0000001"}) {
        pool.SetPriceGroupLevel(key, step);
        // A refused step leaves the earlier levels in place, so going on after a failure would
        // check old data.
        ASSERT_TRUE(pool.GroupPriceLevels(pairs, key, 13, own));
        const auto [buys, sells] = pool.GetTables(key);
        for (const auto& table : {buys, sells}) {
            EXPECT_LE(table->GetProcessedData().size(), 13u);
            // An empty table would pass the loop below without a single check.
            EXPECT_FALSE(table->GetProcessedData().empty());
            for (const auto& level : table->GetProcessedData()) {
                for (const char* field : {"price", "amount", "total", "mamount", "rvolume"}) {
                    // Level fields are held as text, so they are parsed back to numbers before
                    // being tested; a "nan" or "inf" text then counts as non-finite.
                    const float100_t value =
                        velkor::utils::ParseFloat100(level->GetValue(field).get<std::string>());
                    EXPECT_TRUE(boost::multiprecision::isfinite(value))
                        << field << " " << level->GetData().dump();
                }
            }
        }
    }
}
}  // namespace velkor::test::hostile_orders_test
