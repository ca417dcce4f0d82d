/*
 * Checks that validation accepts well-formed orders and answers each broken rule with its own
 * message, in a fixed order of checks. The fixture builds the coin, asset and pair tables for each
 * test and starts from one valid sell order. With clones that order with JSON overrides, Alpha and
 * Beta produce an asset record with one field changed, and Check returns the validator's verdict
 * and message. One test reads the log to see that a wrong total only warns, and the last combines
 * faults in pairs to fix the order of the checks.
 */
#include "core/coins/Coin.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/OrderValidator.h"

#include "app/utils/Log.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace velkor::test::order_validator_test {

using namespace velkor::core;
using namespace velkor::core::orders;

namespace {
// A limit order that reports no type, as a peer's order of an unknown kind would.
class UntypedOrder : public LimitOrder {
public:
    // Copies the fields of a given limit order, so that an untyped order differs from a valid one
    // in its reported type and nothing else.
    explicit UntypedOrder(const LimitOrder& order) : LimitOrder(order) {}
    OrderType GetType() const override { return OrderType::None; }
};

class OrderValidatorTest : public ::testing::Test {
protected:
    // The tables are built in this order because each takes the one before it. The uids are picked
    // by position, so the tests rely on XMR and BTC being the first two mainnet coins.
    void SetUp() override {
        auto coinTable = std::make_shared<coins::Coins>(true);
        assets = std::make_shared<assets::Assets>(coinTable);
        pairs = std::make_shared<currencies::CurrencyPairs>(assets);
        xmr = coinTable->mainnet_coins[0]->coin_uid;
        btc = coinTable->mainnet_coins[1]->coin_uid;
    }

    // A valid mainnet XMR/BTC sell: 2 XMR in lots of 0.5 at 0.005 BTC.
    OrderPtr Valid() const {
        // The amounts agree with the price, 2 * 0.005 = 0.01, so this order causes no warning
        // about its total. The test that counts log lines depends on that.
        return std::make_shared<LimitOrder>(
            OrderOperation::Sell, "id",
            OrderAsset(xmr, "XMR", float100_t(2), float100_t(2), float100_t("0.5")),
            OrderAsset(btc, "BTC", float100_t("0.01"), float100_t("0.01"), float100_t(0)),
            float100_t("0.005"), OrderMaker("maker", "address"), 1700000000000);
    }

    // Overrides replace top-level members whole: a maker given with only an id loses its network
    // address, and an asset given with only a uid loses its code and amounts.
    OrderPtr With(const nlohmann::json& overrides) const { return OrderPtr(Valid()->Clone(overrides)); }

    // The full alpha record is written out first and then changed in one field. An override with
    // the one key alone would blank the uid and amounts, and an earlier check would answer instead
    // of the one under test.
    nlohmann::json Alpha(const char* key, const nlohmann::json& value) const {
        nlohmann::json asset;
        to_json(asset, Valid()->GetAlphaAsset());
        asset[key] = value;
        return {{"alpha_asset", asset}};
    }

    nlohmann::json Beta(const char* key, const nlohmann::json& value) const {
        nlohmann::json asset;
        to_json(asset, Valid()->GetBetaAsset());
        asset[key] = value;
        return {{"beta_asset", asset}};
    }

    // Without a maker the orders' maker ids are not compared with anything; the cases that expect
    // a maker message pass one.
    std::pair<bool, std::string> Check(const Orders& orders,
                                       std::optional<std::string> maker = std::nullopt) const {
        return OrderValidator::Validate(assets, pairs, maker, orders);
    }

    std::shared_ptr<assets::Assets> assets;
    std::shared_ptr<currencies::CurrencyPairs> pairs;
    std::string xmr;
    std::string btc;
};
}  // namespace

TEST_F(OrderValidatorTest, ValidOrdersAndMissingTables) {
    EXPECT_EQ(Check({}), std::make_pair(true, std::string()));
    EXPECT_EQ(Check({Valid(), Valid()}, "maker"), std::make_pair(true, std::string()));
    // A missing asset table is refused even when there are no orders to check.
    EXPECT_EQ(OrderValidator::Validate(nullptr, pairs, std::nullopt, {}),
              std::make_pair(false, std::string("invalid assets")));
    EXPECT_EQ(OrderValidator::Validate(assets, nullptr, std::nullopt, {Valid()}),
              std::make_pair(false, std::string("invalid currency pairs")));
    // The limit lies between 0 and 1: a timestamp of 1 passes here, while 0 is refused in the next
    // test.
    EXPECT_EQ(Check({With({{"creation_timestamp", 1}})}).first, true);
    // A lot size written with a trailing zero still names the table's "0.5".
    EXPECT_EQ(Check({With(Alpha("lot_size", "0.50"))}).first, true);
    // An off total only warns.
    EXPECT_EQ(Check({With(Beta("current_amount", "0.02"))}).first, true);
}

TEST_F(OrderValidatorTest, EachCheckGivesItsMessage) {
    const std::string swapped = btc + "/" + xmr;
    const nlohmann::json reversedAssets = {{"alpha_asset", nlohmann::json(Valid()->GetBetaAsset())},
                                           {"beta_asset", nlohmann::json(Valid()->GetAlphaAsset())},
                                           {"assets_uid", swapped}};
    nlohmann::json reversed = reversedAssets;
    // The lot sizes have to change along with the swap. BTC is now the alpha asset and needs a lot
    // from its table, while the beta side takes 0. Otherwise a lot size message would come before
    // the currency pair check is reached.
    reversed["alpha_asset"]["lot_size"] = "0.001";
    reversed["beta_asset"]["lot_size"] = "0";
    // A case may break later checks as well, but it has to pass the earlier ones. An alpha uid of
    // "x" therefore comes with a matching assets_uid, or the asset uid check would answer first.
    const std::pair<OrderPtr, const char*> cases[] = {
        {With({{"creation_timestamp", 0}}), "creation timestamp < 0"},
        {With({{"operation", "Hold"}}), "invalid order operation"},
        {With({{"assets_uid", swapped}}), "invalid asset uid"},
        {With({{"price", "0"}}), "invalid price"},
        {With({{"price", "-1"}}), "invalid price"},
        {With({{"maker", {{"id", "someone"}}}}), "invalid maker id"},
        {With({{"alpha_asset", {{"coin_uid", "x"}}}, {"assets_uid", "x/" + btc}}), "invalid alpha asset"},
        {With(Alpha("coin_code", "BTC")), "invalid alpha asset code"},
        {With(Alpha("current_amount", "0")), "invalid alpha asset current amount"},
        {With(Alpha("total_amount", "-2")), "invalid alpha asset total amount"},
        {With(Alpha("lot_size", "0.3")), "invalid alpha asset lot size"},
        {With({{"beta_asset", {{"coin_uid", "y"}}}, {"assets_uid", xmr + "/y"}}), "invalid beta asset"},
        {With(Beta("coin_code", "ETH")), "invalid beta asset code"},
        {With(Beta("current_amount", "0")), "invalid beta asset current amount"},
        {With(Beta("total_amount", "0")), "invalid beta asset total amount"},
        {With(Beta("lot_size", "0.001")), "invalid beta asset lot size"},
        {With(reversed), "invalid order currency pair"},
    };
    for (const auto& [order, message] : cases) {
        EXPECT_EQ(Check({order}, "maker"), std::make_pair(false, std::string(message))) << message;
    }
    // The type comes from a virtual method and not from an override in JSON, so this case needs a
    // class of its own.
    const auto untyped = std::make_shared<UntypedOrder>(static_cast<const LimitOrder&>(*Valid()));
    EXPECT_EQ(Check({untyped}).second, "invalid order type");
    EXPECT_EQ(Check({std::make_shared<LimitOrder>()}).second, "creation timestamp < 0");
}

TEST_F(OrderValidatorTest, ChecksRunInOrderAndStopAtTheFirstBadOrder) {
    // Zero price and unknown alpha asset: the price check comes first.
    const OrderPtr twoFaults =
        With({{"price", "0"}, {"alpha_asset", {{"coin_uid", "x"}}}, {"assets_uid", "x/" + btc}});
    EXPECT_EQ(Check({twoFaults}).second, "invalid price");
    const OrderPtr third = With({{"creation_timestamp", -5}});
    // The second order's message is expected although the third breaks a check that runs earlier:
    // one order goes through its checks before the next is looked at.
    EXPECT_EQ(Check({Valid(), With(Beta("lot_size", "1")), third}).second, "invalid beta asset lot size");
}

TEST_F(OrderValidatorTest, NonFiniteValuesAreRejected) {
    // Non-finite values need cases of their own. Comparisons such as price <= 0 are false for NaN,
    // and positive infinity is greater than 0, so a plain sign check would let both through.
    const std::pair<OrderPtr, const char*> cases[] = {
        {With({{"price", "nan"}}), "invalid price"},
        {With({{"price", "inf"}}), "invalid price"},
        {With(Alpha("current_amount", "nan")), "invalid alpha asset current amount"},
        {With(Alpha("total_amount", "inf")), "invalid alpha asset total amount"},
        {With(Alpha("lot_size", "nan")), "invalid alpha asset lot size"},
        {With(Beta("current_amount", "nan")), "invalid beta asset current amount"},
        {With(Beta("total_amount", "inf")), "invalid beta asset total amount"},
        {With(Beta("lot_size", "nan")), "invalid beta asset lot size"},
    };
    for (const auto& [order, message] : cases) {
        EXPECT_EQ(Check({order}), std::make_pair(false, std::string(message))) << message;
    }
}

TEST_F(OrderValidatorTest, AnOffTotalIsOnlyLogged) {
    QTemporaryDir logs;
    // The directory is new for this test, so the count below sees no lines from other tests or
    // runs.
    velkor::SetupLogging(3, logs.path().toStdString());
    EXPECT_TRUE(Check({Valid()}).first);
    // The computed total is 2 * 0.005 = 0.01, but the beta amount says 0.00002, which the log
    // shows as 2e-05. The order still passes.
    EXPECT_TRUE(Check({With(Beta("current_amount", "0.00002"))}).first);
    QFile file(QDir(logs.path()).filePath("quorvex.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Two orders were checked and one line is expected, so a matching total must log nothing.
    EXPECT_EQ(text.count("Invalid order total"), 1);
    EXPECT_TRUE(text.contains(
        "Invalid order total, order id: id, price: 0.005, amount: 2, total: 2e-05, calc_total: 0.01"))
        << text.toStdString();
}

TEST_F(OrderValidatorTest, AnEarlierCheckWinsOverEveryLaterOne) {
    // Each fault breaks exactly one check; they are listed in the order the checks run. An order
    // with any two of them must report the earlier one, which pins down the whole order.
    struct Fault {
        const char* message;
        std::function<void(nlohmann::json&)> apply;  // empty: handled below
    };
    // Returns a function that walks down the keys and writes the value at the end. It walks with a
    // pointer because a reference could not be moved on to the next level. The path is captured by
    // copy, since the returned function outlives this call's parameters.
    const auto set = [](std::vector<const char*> path, const char* value) {
        return [path, value](nlohmann::json& order) {
            nlohmann::json* field = &order;
            for (const char* key : path) {
                field = &(*field)[key];
            }
            *field = value;
        };
    };
    // Three entries have no function because setting one field cannot produce them: the type needs
    // another class, assets_uid depends on the final coin uids, and the pair needs the assets
    // swapped. The wrong code is "ETH" on both sides, so it stays wrong when XMR and BTC change
    // places.
    const std::vector<Fault> faults = {
        {"creation timestamp < 0", [](nlohmann::json& order) { order["creation_timestamp"] = 0; }},
        {"invalid order type", {}},
        {"invalid order operation", set({"operation"}, "Hold")},
        {"invalid asset uid", {}},
        {"invalid price", set({"price"}, "0")},
        {"invalid maker id", set({"maker", "id"}, "someone")},
        {"invalid alpha asset", set({"alpha_asset", "coin_uid"}, "x")},
        {"invalid alpha asset code", set({"alpha_asset", "coin_code"}, "ETH")},
        {"invalid alpha asset current amount", set({"alpha_asset", "current_amount"}, "0")},
        {"invalid alpha asset total amount", set({"alpha_asset", "total_amount"}, "-2")},
        {"invalid alpha asset lot size", set({"alpha_asset", "lot_size"}, "0.3")},
        {"invalid beta asset", set({"beta_asset", "coin_uid"}, "y")},
        {"invalid beta asset code", set({"beta_asset", "coin_code"}, "ETH")},
        {"invalid beta asset current amount", set({"beta_asset", "current_amount"}, "0")},
        {"invalid beta asset total amount", set({"beta_asset", "total_amount"}, "0")},
        {"invalid beta asset lot size", set({"beta_asset", "lot_size"}, "0.001")},
        {"invalid order currency pair", {}},
    };
    // Positions in the list of the entries without a function. The first two are literal numbers
    // and have to be adjusted when an entry is inserted before them; the pair has to stay last.
    const size_t kType = 1, kAssetsUid = 3, kPair = faults.size() - 1;

    // Applies the chosen faults to the valid order's JSON and reads the result as an order. The
    // sequence matters: the swap comes first so that field faults land on the final sides, and
    // assets_uid is composed after the coin uids have been changed.
    const auto build = [&](const std::vector<size_t>& chosen) {
        const auto has = [&](size_t fault) {
            return std::find(chosen.begin(), chosen.end(), fault) != chosen.end();
        };
        nlohmann::json order;
        Valid()->ToJson(order);
        if (has(kPair)) {
            // BTC sold for XMR: both assets known, but no pair is defined in this direction.
            std::swap(order["alpha_asset"], order["beta_asset"]);
            // These lots suit the swapped sides, so the swap on its own breaks the pair check
            // only.
            order["alpha_asset"]["lot_size"] = "0.001";
            order["beta_asset"]["lot_size"] = "0";
        }
        for (size_t fault : chosen) {
            if (faults[fault].apply) {
                faults[fault].apply(order);
            }
        }
        const std::string alphaUid = order["alpha_asset"]["coin_uid"];
        const std::string betaUid = order["beta_asset"]["coin_uid"];
        // Composing the text from the current uids keeps faults apart: an alpha uid of "x" gives
        // "x/" and the beta uid, which still agrees with the assets. The asset uid fault writes
        // the two halves in reverse.
        order["assets_uid"] = has(kAssetsUid) ? betaUid + "/" + alphaUid : alphaUid + "/" + betaUid;
        auto limit = std::make_shared<LimitOrder>();
        limit->FromJson(order);
        return has(kType) ? OrderPtr(std::make_shared<UntypedOrder>(*limit)) : OrderPtr(limit);
    };

    // The 17 faults are tried alone and then in all 136 pairs. The single run shows that a fault
    // gives its own message, so the result of a pair can be put down to the order of the checks.
    for (size_t first = 0; first < faults.size(); ++first) {
        EXPECT_EQ(Check({build({first})}, "maker").second, faults[first].message);
        for (size_t second = first + 1; second < faults.size(); ++second) {
            EXPECT_EQ(Check({build({first, second})}, "maker").second, faults[first].message)
                << "with " << faults[second].message;
        }
    }
}
}  // namespace velkor::test::order_validator_test
