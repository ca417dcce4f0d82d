/*
 * Checks how trading pairs are built from a coin table, which parameters they get, and how they
 * are looked up. The helper chains Coins into Assets into CurrencyPairs, and the pairs are built
 * once from the table as it stands then, so a test that wants a different table must change it
 * before calling the helper. Lookup by coin or uid depends on direction, whereas the definition
 * lookup by code takes both orders and reports which argument plays which role.
 */
#include "core/coins/Coin.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/currencies/PairDefinitions.h"

#include <gtest/gtest.h>

namespace velkor::test::currency_pairs_test {

using namespace velkor::core;
using currencies::CurrencyPairs;

namespace {
// By default a fresh full table is made per call; passing one in lets a test remove or add coins
// first.
std::shared_ptr<CurrencyPairs> Pairs(
    std::shared_ptr<coins::Coins> coinTable = std::make_shared<coins::Coins>(true)) {
    return std::make_shared<CurrencyPairs>(std::make_shared<assets::Assets>(std::move(coinTable)));
}

std::vector<std::string> Names(const std::vector<currencies::CurrencyPairPtr>& pairs) {
    std::vector<std::string> names;
    for (const auto& pair : pairs) {
        // Writes alpha before beta, so a comparison of names also checks the direction of a pair.
        names.push_back(pair->alpha_asset->coin->code + "/" + pair->beta_asset->coin->code);
    }
    return names;
}
}  // namespace

TEST(CurrencyPairs, TwentyOnePairsInOrderOnEachNetwork) {
    const auto pairs = Pairs();
    const std::vector<std::string> expected = {
        "XMR/BTC", "XMR/ORV",  "XMR/ETH",  "XMR/USDT", "XMR/USDC",  "XMR/DAI",  "BTC/ORV",
        "ETH/BTC", "BTC/USDT", "BTC/USDC", "BTC/DAI",  "ETH/ORV",   "ORV/USDT", "ORV/USDC",
        "ORV/DAI", "ETH/USDT", "ETH/USDC", "ETH/DAI",  "USDC/USDT", "USDT/DAI", "USDC/DAI",
    };
    EXPECT_EQ(Names(pairs->mainnet_pairs), expected);
    EXPECT_EQ(Names(pairs->testnet_pairs), expected);
}

TEST(CurrencyPairs, ParametersPerPairAndNetwork) {
    const auto pairs = Pairs();
    const auto& xmrBtc = *pairs->mainnet_pairs[0];
    // A pair's name is the two coin uids joined by a slash, alpha first.
    EXPECT_EQ(xmrBtc.name, "1:44:128:128:2:1:0:0:XMR:0:0/1:84:0:0:1:1:0:0:BTC:0:0");
    EXPECT_EQ(xmrBtc.id, 1);
    EXPECT_EQ(xmrBtc.price_precision, 6);
    EXPECT_EQ(xmrBtc.amount_precision, 1);
    // The total's digits are the price's plus the amount's: 6 + 1 = 7. Testnet has one more amount
    // digit, which raises its total to 8.
    EXPECT_EQ(xmrBtc.total_precision, 7);
    EXPECT_EQ(xmrBtc.display_total_precision, 7);
    // The first group level is the finest and equals one step of the price: 6 digits give
    // 0.000001, and 4 digits give 0.0001 for USDC/USDT below.
    EXPECT_EQ(xmrBtc.price_group_levels.front(), "0.000001");
    EXPECT_DOUBLE_EQ(xmrBtc.rate_tolerance, 0.005);
    EXPECT_EQ(pairs->testnet_pairs[0]->amount_precision, 2);
    EXPECT_EQ(pairs->testnet_pairs[0]->total_precision, 8);
    const auto& usdcUsdt = *pairs->mainnet_pairs[18];
    // An id does not follow from the position: index 18 has id 21, and index 7 has id 17.
    EXPECT_EQ(usdcUsdt.id, 21);
    EXPECT_EQ(usdcUsdt.price_precision, 4);
    EXPECT_EQ(usdcUsdt.price_group_levels, (std::vector<std::string>{"0.0001", "0.001", "0.01", "0.1"}));
    const auto& ethBtc = *pairs->mainnet_pairs[7];
    EXPECT_EQ(ethBtc.id, 17);
    EXPECT_EQ(ethBtc.price_group_levels.size(), 7u);
}

TEST(CurrencyPairs, FindIsDirectional) {
    const auto pairs = Pairs();
    const auto& mainnet = pairs->assets->coins->mainnet_coins;
    EXPECT_EQ(pairs->Find(mainnet[0], mainnet[1]).get(), pairs->mainnet_pairs[0].get());
    // The reversed order finds nothing, so a caller must already know which coin is alpha.
    EXPECT_EQ(pairs->Find(mainnet[1], mainnet[0]), nullptr);
    const auto& testnet = pairs->assets->coins->testnet_coins;
    EXPECT_EQ(pairs->Find(testnet[0]->coin_uid, testnet[1]->coin_uid).get(), pairs->testnet_pairs[0].get());
    EXPECT_EQ(pairs->Find("", ""), nullptr);
}

TEST(CurrencyPairs, Definitions) {
    using Roles = std::pair<int32_t, int32_t>;
    // The result holds the argument positions of alpha and beta. For ("BTC", "XMR") alpha is XMR
    // at position 1 and beta is BTC at position 0.
    EXPECT_EQ(currencies::FindPairDefinition("BTC", "XMR"), Roles(1, 0));
    EXPECT_EQ(currencies::FindPairDefinition("XMR", "BTC"), Roles(0, 1));
    EXPECT_FALSE(currencies::FindPairDefinition("XMR", "XMR"));
    EXPECT_FALSE(currencies::FindPairDefinition("XMR", "DOGE"));
}

TEST(CurrencyPairs, MissingAndDuplicateCodes) {
    auto coinTable = std::make_shared<coins::Coins>(true);
    coinTable->testnet_coins.clear();
    // The tokens stay in the table and keep their pointer to ETH as parent, yet no pair may bring
    // ETH back.
    coinTable->mainnet_coins.erase(coinTable->mainnet_coins.begin() + 3);  // no ETH
    // The copy keeps the code BTC, and pairs are matched by code, so it joins the same pairs as
    // the first BTC but must not be paired with it.
    auto duplicateBtc = std::make_shared<coins::Coin>(*coinTable->mainnet_coins[1]);
    duplicateBtc->chain_id = "x";
    coinTable->mainnet_coins.push_back(duplicateBtc);
    const auto pairs = Pairs(coinTable);
    for (const auto& pair : pairs->mainnet_pairs) {
        EXPECT_NE(pair->alpha_asset->coin->code, "ETH");
        EXPECT_NE(pair->beta_asset->coin->code, "ETH");
        EXPECT_NE(pair->alpha_asset->coin->code, pair->beta_asset->coin->code);
    }
    // 21 minus the six ETH pairs, plus the second BTC's five pairs.
    EXPECT_EQ(pairs->mainnet_pairs.size(), 15u + 5u);
    // Six XMR pairs come before it: four with ORV and the three stablecoins, two with the BTC
    // entries. The id does not depend on which coins are present.
    EXPECT_EQ(pairs->mainnet_pairs[6]->id, 7);  // BTC/ORV keeps its id
}
}  // namespace velkor::test::currency_pairs_test
