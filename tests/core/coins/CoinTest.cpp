/*
 * Checks the built-in mainnet and testnet coin tables, the uid that identifies a coin, coin
 * equality, the JSON form of coins and lists, and the icon chosen for a coin. Most tests build a
 * fresh Coins(true) and pick entries by position, so the order of the tables is part of what they
 * rely on. Pointer comparisons show which object a lookup returned or whether a parent is shared,
 * while CoinPtrEqual and == compare content.
 */
#include "core/coins/CoinBuilder.h"
#include "core/coins/CoinIcons.h"
#include "core/coins/Coins.h"

#include <gtest/gtest.h>
#include <QSvgRenderer>
#include <nlohmann/json.hpp>

namespace velkor::test::coin_test {

using namespace velkor::core::coins;

namespace {
// Listed in table order. The tests below index by it: 0 is XMR, 1 is BTC, 3 is ETH, and 4 to 6 are
// the tokens whose parent is ETH.
const char* const kMainnetUids[] = {
    "1:44:128:128:2:1:0:0:XMR:0:0", "1:84:0:0:1:1:0:0:BTC:0:0",    "1:84:185:185:1:1:0:0:ORV:0:0",
    "1:44:60:60:1:0:0:0:ETH:1:1",   "1:44:60:60:1:0:1:1:USDT:1:1", "1:44:60:60:1:0:1:1:USDC:1:1",
    "1:44:60:60:1:0:1:1:DAI:1:1",
};
const char* const kTestnetUids[] = {
    "1:44:128:1:2:1:0:0:XMR:0:0",
    "1:84:0:1:1:1:0:0:BTC:0:0",
    "1:84:185:1:1:1:0:0:ORV:0:0",
    "1:44:60:1:1:0:0:0:ETH:11155111:11155111",
    "1:44:60:1:1:0:1:1:USDT:11155111:11155111",
    "1:44:60:1:1:0:1:1:USDC:11155111:11155111",
    "1:44:60:1:1:0:1:1:DAI:11155111:11155111",
};
}  // namespace

TEST(Coins, DefaultTablesHaveTheKnownUids) {
    const Coins coins(true);
    ASSERT_EQ(coins.mainnet_coins.size(), 7u);
    ASSERT_EQ(coins.testnet_coins.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(coins.mainnet_coins[i]->coin_uid, kMainnetUids[i]);
        EXPECT_EQ(coins.testnet_coins[i]->coin_uid, kTestnetUids[i]);
        // The stored uid and one made again from the fields must agree, otherwise a changed field
        // in the table would leave a stale uid behind.
        EXPECT_EQ(MakeCoinUid(*coins.mainnet_coins[i]), kMainnetUids[i]);
    }
    // The constructor flag decides whether the default tables are filled; with false the lists
    // start empty, which is what reading from JSON needs.
    EXPECT_TRUE(Coins(false).mainnet_coins.empty());
    EXPECT_EQ(coins.testnet_coins[4]->contract_address, "0x81024F1d3031F02dcf09B1e53dCB831C0b830B4F");
    EXPECT_EQ(coins.mainnet_coins[0]->coin_value.small_coins_in_coin, uint256_t("1000000000000"));
}

TEST(Coins, TokensShareTheirListsEthEntry) {
    const Coins coins(true);
    for (size_t i = 4; i < 7; ++i) {
        // Compares addresses, not content: the three tokens hold the very ETH object of their own
        // list, so a change to that entry is seen by them all.
        EXPECT_EQ(coins.mainnet_coins[i]->parent.get(), coins.mainnet_coins[3].get());
        EXPECT_EQ(coins.testnet_coins[i]->parent.get(), coins.testnet_coins[3].get());
    }
    EXPECT_EQ(coins.mainnet_coins[3]->parent, nullptr);
}

TEST(Coins, FindByUidSearchesTestnetFirst) {
    Coins coins(true);
    EXPECT_EQ(coins.FindByUid(kMainnetUids[1]).get(), coins.mainnet_coins[1].get());
    EXPECT_EQ(coins.FindByUid(kTestnetUids[1]).get(), coins.testnet_coins[1].get());
    EXPECT_EQ(coins.FindByUid(""), nullptr);
    // Same uid as BTC's but with a lower-case code: the lookup is case-sensitive.
    EXPECT_EQ(coins.FindByUid("1:84:0:0:1:1:0:0:btc:0:0"), nullptr);
    // A uid present in both lists resolves to the testnet entry.
    coins.testnet_coins[0] = std::make_shared<Coin>(*coins.mainnet_coins[0]);
    // Both lists now hold an equal coin with the same uid, so the address alone tells which list
    // answered.
    EXPECT_EQ(coins.FindByUid(kMainnetUids[0]).get(), coins.testnet_coins[0].get());
}

TEST(Coin, DerivationPaths) {
    const Coins coins(true);
    EXPECT_EQ(coins.mainnet_coins[0]->GetDerivationPath().ToString(), "m/44'/128'/0'/0/0");
    // The purpose and coin number match the second and fourth numbers of the uid: 1:84:0:1 gives
    // m/84'/1', not m/84'/0'.
    EXPECT_EQ(coins.testnet_coins[1]->GetDerivationPath().ToString(), "m/84'/1'/0'/0/0");
    EXPECT_TRUE(coins.testnet_coins[1]->GetDerivationPath().IsValid());
}

TEST(Coin, BuilderDefaultsAndEquality) {
    CoinBuilder builder;
    // An unset builder still yields a full uid of eleven fields: eight numbers at 0, then three
    // empty texts.
    EXPECT_EQ(builder.Build().coin_uid, "0:0:0:0:0:0:0:0:::");
    const Coins coins(true);
    Coin a = *coins.mainnet_coins[4];
    Coin b = a;
    // Equality ignores these three fields, the uid included, so two equal coins may still carry
    // different uids.
    b.currency_type = CurrencyType::Fiat;
    b.token_standard = TokenStandard::None;
    b.coin_uid = "other";
    EXPECT_EQ(a, b);
    b.contract_address = "0x0";
    EXPECT_FALSE(a == b);
    b = a;
    // The parent is cloned before it is renamed. Copying a coin copies just the pointer, so
    // renaming through it would also change a's parent and the table's ETH entry, and the two
    // would stay equal.
    b.parent = std::make_shared<Coin>(*a.parent);
    b.parent->network_name = "Elsewhere";
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(CoinPtrEqual(nullptr, nullptr));
    EXPECT_FALSE(CoinPtrEqual(coins.mainnet_coins[0], nullptr));
}

TEST(Coin, JsonRoundTripKeepsUidAndParent) {
    const Coins coins(true);
    for (const CoinPtr& coin : coins.mainnet_coins) {
        const nlohmann::json j = *coin;
        // The number of keys is fixed here, so adding or dropping a stored field has to be a
        // deliberate change to this test too.
        EXPECT_EQ(j.size(), 19u);
        Coin read;
        from_json(j, read);
        EXPECT_EQ(read, *coin);
        EXPECT_EQ(read.coin_uid, coin->coin_uid);
        // Equality leaves out the currency type and the token standard; the uid made again from
        // the fields read covers them.
        EXPECT_EQ(MakeCoinUid(read), coin->coin_uid);
    }
    nlohmann::json j = *coins.mainnet_coins[4];
    EXPECT_EQ(j.at("coin_type"), "Ethereum");
    EXPECT_EQ(j.at("parent").at("data").at("code"), "ETH");
    // A parent is wrapped in an object under "data"; a coin without one still writes the wrapper,
    // with null inside.
    EXPECT_EQ(j.at("parent").at("data").at("parent"), nlohmann::json({{"data", nullptr}}));
    // The stored uid wins over the other fields.
    j["code"] = "XYZ";
    Coin read;
    from_json(j, read);
    EXPECT_EQ(read.coin_uid, "1:44:60:60:1:0:1:1:USDT:1:1");
}

TEST(Coin, EnumerationsFallBackToTheFirstEntry) {
    Coin coin;
    // An unknown name ("Dogecoin") and a value of the wrong kind (1) do not throw; both read as
    // the first entry of their enumeration.
    from_json(
        nlohmann::json{{"coin_type", "Dogecoin"}, {"token_standard", 1}, {"keys_policy", "MultipleKeys"}},
        coin);
    EXPECT_EQ(coin.coin_type, CoinType::TestnetCoin);
    EXPECT_EQ(coin.token_standard, TokenStandard::None);
    EXPECT_EQ(coin.keys_policy, KeysPolicy::MultipleKeys);
    Coin untouched;
    from_json(nlohmann::json{{"name", "x"}}, untouched);
    // An absent key keeps the default, Bitcoin. As that differs from the fallback TestnetCoin, the
    // two cases can be told apart.
    EXPECT_EQ(untouched.coin_type, CoinType::Bitcoin);
    // Writing falls back as well: 7 has no name of its own and comes out as the first entry.
    nlohmann::json out = static_cast<CoinType>(7);
    EXPECT_EQ(out, "TestnetCoin");
}

TEST(Coin, ParentAndTypeErrors) {
    const Coins coins(true);
    Coin token = *coins.mainnet_coins[5];
    // A missing "parent" key keeps the current parent; an explicit null under "data" clears it.
    from_json(nlohmann::json{{"name", "n"}}, token);
    EXPECT_NE(token.parent, nullptr);
    from_json(nlohmann::json{{"parent", {{"data", nullptr}}}}, token);
    EXPECT_EQ(token.parent, nullptr);

    Coin bad;
    try {
        from_json(nlohmann::json{{"name", "kept"}, {"code", 5}}, bad);
        FAIL() << "a numeric code must not read";
    } catch (const nlohmann::json::type_error& e) {
        EXPECT_EQ(e.id, 302);
    }
    // Reading a coin is not all-or-nothing: the name is taken before the code fails, and it stays.
    EXPECT_EQ(bad.name, "kept");
    CoinPtr ptr = coins.mainnet_coins[0];
    EXPECT_THROW(CoinPtrFromJson(nlohmann::json{{"data", {{"code", 5}}}}, ptr), nlohmann::json::type_error);
    // When the nested coin fails to read, the caller's pointer still refers to the same object as
    // before.
    EXPECT_EQ(ptr.get(), coins.mainnet_coins[0].get());
}

TEST(Coins, JsonRoundTripOfLists) {
    const Coins coins(true);
    nlohmann::json j;
    coins.ToJson(j);
    Coins read(false);
    // Passing through dump and parse makes the lists survive real JSON text, not just an in-memory
    // value.
    Coins::FromJson(nlohmann::json::parse(j.dump()), read);
    ASSERT_EQ(read.mainnet_coins.size(), 7u);
    ASSERT_EQ(read.testnet_coins.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(CoinPtrEqual(read.mainnet_coins[i], coins.mainnet_coins[i]));
        EXPECT_TRUE(CoinPtrEqual(read.testnet_coins[i], coins.testnet_coins[i]));
    }
    // Sharing is lost on reading: a token gets a parent object of its own. That is why the loop
    // above compares by content and not by address.
    EXPECT_NE(read.mainnet_coins[4]->parent.get(), read.mainnet_coins[3].get());

    Coins partial(true);
    const Coin* testnetBtc = partial.testnet_coins[1].get();
    // An empty array empties its list, while the absent testnet key leaves the other list with its
    // very same objects.
    Coins::FromJson(nlohmann::json{{"mainnet_coins", nlohmann::json::array()}}, partial);
    EXPECT_TRUE(partial.mainnet_coins.empty());
    EXPECT_EQ(partial.testnet_coins[1].get(), testnetBtc);

    Coins failing(true);
    // The testnet list is read first, so it is already emptied when the mainnet value fails; the
    // mainnet list keeps its seven coins.
    const nlohmann::json half = {{"testnet_coins", nlohmann::json::array()}, {"mainnet_coins", "x"}};
    EXPECT_THROW(Coins::FromJson(half, failing), nlohmann::json::type_error);
    EXPECT_TRUE(failing.testnet_coins.empty());
    EXPECT_EQ(failing.mainnet_coins.size(), 7u);
}

TEST(CoinIcons, PathsByCodeAndNetworkAndTheyRender) {
    const Coins coins(true);
    for (const CoinPtr& coin : coins.mainnet_coins) {
        const std::string path = GetCoinIconPath(coin);
        EXPECT_EQ(path, ":/res/svg/currencies/" + coin->code + ".svg");
        // A path starting with ":/" points into Qt's resource system, so this also fails when the
        // picture is not available to the test program.
        QSvgRenderer renderer(QString::fromStdString(path));
        EXPECT_TRUE(renderer.isValid()) << path;
    }
    Coin eth = *coins.mainnet_coins[3];
    // For ETH and DAI the network matters too: ETH on Arbitrum One shows ARB, and DAI on OP
    // Sepolia shows OP-DAI.
    eth.network_name = "Arbitrum One";
    EXPECT_EQ(GetCoinIconPath(std::make_shared<Coin>(eth)), ":/res/svg/currencies/ARB.svg");
    Coin dai = *coins.mainnet_coins[6];
    dai.network_name = "OP Sepolia";
    const std::string opDai = GetCoinIconPath(std::make_shared<Coin>(dai));
    EXPECT_EQ(opDai, ":/res/svg/currencies/OP-DAI.svg");
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString(opDai)).isValid());
    // With a network it does not know, ETH gets an empty path and a style sheet with an empty
    // url(), while BTC below keeps its icon whatever the network.
    eth.network_name = "Polygon";
    const CoinPtr elsewhere = std::make_shared<Coin>(eth);
    EXPECT_EQ(GetCoinIconPath(elsewhere), "");
    EXPECT_EQ(GetCoinIconStyleSheet(elsewhere), "background-color: rgba(0, 0, 0, 0); image: url();");
    Coin btc = *coins.mainnet_coins[1];
    btc.network_name = "Polygon";
    EXPECT_EQ(GetCoinIconPath(std::make_shared<Coin>(btc)), ":/res/svg/currencies/BTC.svg");
}
}  // namespace velkor::test::coin_test
