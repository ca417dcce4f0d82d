/*
 * Checks the asset table built over a coin table: each coin gets one asset, and the coin's code
 * and network decide its amounts, lot sizes and display digits. Every test builds its own table,
 * so none depends on another having run. Coins are addressed by position, which is the same in the
 * coin and asset lists: 0 is XMR, 1 is BTC and 6 is DAI, so a change in the coin order breaks
 * these expectations.
 */
#include "core/assets/Assets.h"
#include "core/coins/Coin.h"

#include <gtest/gtest.h>

namespace velkor::test::assets_test {

using namespace velkor::core;
using assets::Assets;

namespace {
// Passing true fills the coin table with seven coins per network; with false it starts empty, for
// tests that add coins by hand.
std::shared_ptr<Assets> DefaultAssets() {
    return std::make_shared<Assets>(std::make_shared<coins::Coins>(true));
}
}  // namespace

TEST(Assets, OneAssetPerCoinSharingTheCoin) {
    const auto table = DefaultAssets();
    ASSERT_EQ(table->mainnet_assets.size(), 7u);
    ASSERT_EQ(table->testnet_assets.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        // Raw pointers are compared because the asset must refer to the very coin object of the
        // table, not to an equal copy.
        EXPECT_EQ(table->mainnet_assets[i]->coin.get(), table->coins->mainnet_coins[i].get());
        EXPECT_EQ(table->testnet_assets[i]->coin.get(), table->coins->testnet_coins[i].get());
        EXPECT_TRUE(table->mainnet_assets[i]->tradable);
        EXPECT_EQ(table->mainnet_assets[i]->min_lot_size, table->mainnet_assets[i]->lot_sizes.front());
    }
}

TEST(Assets, ParameterRowsPerNetwork) {
    const auto table = DefaultAssets();
    const auto& xmrMain = *table->mainnet_assets[0];
    const auto& xmrTest = *table->testnet_assets[0];
    EXPECT_EQ(xmrMain.display_digits, 3);
    EXPECT_EQ(xmrMain.lot_sizes.size(), 7u);
    EXPECT_EQ(xmrTest.lot_sizes.size(), 8u);
    EXPECT_EQ(xmrTest.lot_sizes.front(), "0.01");
    EXPECT_FALSE(xmrMain == xmrTest);
    const auto& btcMain = *table->mainnet_assets[1];
    const auto& btcTest = *table->testnet_assets[1];
    EXPECT_EQ(btcMain.lot_sizes,
              (std::vector<std::string>{"0.001", "0.005", "0.01", "0.05", "0.1", "0.5", "1", "5", "10"}));
    EXPECT_EQ(btcTest.min_amount, "0.00001");
    EXPECT_EQ(btcTest.lot_sizes.back(), "100");
    const auto& orv = *table->mainnet_assets[2];
    EXPECT_EQ(orv.min_amount, "100");
    EXPECT_EQ(orv.min_lot_size, "1");
    EXPECT_EQ(orv.lot_sizes.back(), "100000");
    EXPECT_EQ(table->testnet_assets[3]->min_amount, "0.001");
    // DAI, and any code outside the table, take the stablecoin row.
    for (const auto& dai : {table->mainnet_assets[6], table->testnet_assets[6]}) {
        EXPECT_EQ(dai->display_digits, 2);
        EXPECT_EQ(dai->min_lot_size, "1");
        EXPECT_EQ(dai->lot_sizes.size(), 9u);
    }
    EXPECT_EQ(table->mainnet_assets[6]->min_amount, "10");
    EXPECT_EQ(table->testnet_assets[6]->min_amount, "5");
}

TEST(Assets, LowerCaseCodeIsNotXmr) {
    auto coinTable = std::make_shared<coins::Coins>(false);
    // The changed copy must be in the list before Assets is constructed from it. With the code
    // "xmr" the XMR row does not apply, so the asset shows 2 digits instead of 3.
    auto coin = std::make_shared<coins::Coin>(*coins::Coins(true).mainnet_coins[0]);
    coin->code = "xmr";
    coinTable->mainnet_coins.push_back(coin);
    const Assets table(coinTable);
    EXPECT_EQ(table.mainnet_assets[0]->display_digits, 2);
    EXPECT_EQ(table.mainnet_assets[0]->lot_sizes.front(), "1");
}

TEST(Assets, LookupsSearchTestnetFirstAndMatchExactly) {
    const auto table = DefaultAssets();
    const std::string testnetXmr = table->coins->testnet_coins[0]->coin_uid;
    EXPECT_EQ(table->FindByCoinUid(testnetXmr).get(), table->testnet_assets[0].get());
    EXPECT_EQ(table->FindByCoin(table->coins->mainnet_coins[2]).get(), table->mainnet_assets[2].get());
    // The code is in lower case here, so nothing matches, and a failed lookup gives null.
    EXPECT_EQ(table->FindByCoinUid("1:44:128:1:2:1:0:0:xmr:0:0"), nullptr);
    const Assets empty(std::make_shared<coins::Coins>(false));
    EXPECT_TRUE(empty.mainnet_assets.empty());
    EXPECT_EQ(empty.FindByCoinUid(testnetXmr), nullptr);
}

TEST(Assets, PointerEquality) {
    const auto a = DefaultAssets();
    const auto b = DefaultAssets();
    // The two tables hold different objects, so this is true only when assets are compared by
    // content.
    EXPECT_TRUE(assets::AssetPtrEqual(a->mainnet_assets[1], b->mainnet_assets[1]));
    EXPECT_TRUE(assets::AssetPtrEqual(nullptr, nullptr));
    EXPECT_FALSE(assets::AssetPtrEqual(a->mainnet_assets[1], nullptr));
}
}  // namespace velkor::test::assets_test
