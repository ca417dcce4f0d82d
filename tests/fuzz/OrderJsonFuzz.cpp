// Orders as peers broadcast them: the {"data", "type"} envelope (or a bare data object), read,
// written back and validated against the built-in asset and pair tables.

#include "FuzzSupport.h"

#include "core/assets/Assets.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/FloatingOrder.h"
#include "core/orders/OrderJson.h"
#include "core/orders/OrderValidator.h"

#include <boost/math/special_functions/fpclassify.hpp>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::fuzz::order_json_fuzz {

using namespace velkor::core;
using namespace velkor::core::orders;

namespace {

struct Tables {
    std::shared_ptr<assets::Assets> assets;
    std::shared_ptr<currencies::CurrencyPairs> pairs;
};

const Tables& BuiltInTables() {
    static const Tables tables = [] {
        Tables t;
        t.assets = std::make_shared<assets::Assets>(std::make_shared<coins::Coins>(true));
        t.pairs = std::make_shared<currencies::CurrencyPairs>(t.assets);
        return t;
    }();
    return tables;
}

bool Finite(const float100_t& value) {
    return boost::multiprecision::isfinite(value);
}

bool HasNaN(const IOrder& order) {
    const auto nan = [](const float100_t& v) { return boost::multiprecision::isnan(v); };
    const auto assetNaN = [&](const OrderAsset& a) {
        return nan(a.total_amount) || nan(a.current_amount) || nan(a.lot_size);
    };
    bool result = nan(order.GetPrice()) || assetNaN(order.GetAlphaAsset()) || assetNaN(order.GetBetaAsset());
    if (const auto* floating = dynamic_cast<const FloatingOrder*>(&order)) {
        result = result || nan(floating->GetPercent());
    }
    return result;
}

// What the order writes is read back to the same order, and written again to the same JSON.
void CheckRoundTrip(const OrderPtr& order) {
    nlohmann::json written;
    OrderToJson(written, order);
    const auto reparsed = nlohmann::json::parse(written.dump());
    FUZZ_CHECK(reparsed == written);
    OrderPtr back;
    OrderFromJson(reparsed, back);  // must not throw: it is our own output
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(back->GetType() == order->GetType());
    nlohmann::json again;
    OrderToJson(again, back);
    FUZZ_CHECK(again == written);
    if (!HasNaN(*order)) {
        FUZZ_CHECK(OrdersEqual(order, back));
    }
}

// An accepted order has everything a match and a settlement rely on.
void CheckValidation(const OrderPtr& order) {
    const Tables& tables = BuiltInTables();
    const auto [accepted, message] =
        OrderValidator::Validate(tables.assets, tables.pairs, std::nullopt, {order});
    FUZZ_CHECK(accepted == message.empty());
    if (!accepted) {
        return;
    }
    const OrderAsset& alpha = order->GetAlphaAsset();
    const OrderAsset& beta = order->GetBetaAsset();
    FUZZ_CHECK(Finite(order->GetPrice()) && order->GetPrice() > 0);
    FUZZ_CHECK(Finite(alpha.current_amount) && alpha.current_amount > 0);
    FUZZ_CHECK(Finite(alpha.total_amount) && alpha.total_amount > 0);
    FUZZ_CHECK(Finite(beta.current_amount) && beta.current_amount > 0);
    FUZZ_CHECK(Finite(beta.total_amount) && beta.total_amount > 0);
    FUZZ_CHECK(order->GetCreationTimestamp() > 0);
    FUZZ_CHECK(order->GetOperation() != OrderOperation::None);
    FUZZ_CHECK(order->GetAssetsUid() == MakeAssetsUid(alpha, beta));
    FUZZ_CHECK(tables.assets->FindByCoinUid(alpha.coin_uid) != nullptr);
    FUZZ_CHECK(tables.pairs->Find(alpha.coin_uid, beta.coin_uid) != nullptr);
    // The maker check only narrows: the right maker passes, any other fails.
    const std::string maker = order->GetMaker().id;
    FUZZ_CHECK(OrderValidator::Validate(tables.assets, tables.pairs, maker, {order}).first);
    FUZZ_CHECK(!OrderValidator::Validate(tables.assets, tables.pairs, maker + "?", {order}).first);
    // One bad order spoils the list.
    FUZZ_CHECK(!OrderValidator::Validate(tables.assets, tables.pairs, std::nullopt, {order, nullptr}).first);
}

// Clone with overrides never changes the order it copies.
void CheckCloneLeavesOriginal(const nlohmann::json& overrides) {
    static const OrderPtr base = [] {
        const Tables& t = BuiltInTables();
        const auto& mainnet = t.assets->coins->mainnet_coins;
        return std::make_shared<FloatingOrder>(
            OrderOperation::Sell, "base",
            OrderAsset(mainnet[0]->coin_uid, "XMR", float100_t(2), float100_t(2), float100_t("0.5")),
            OrderAsset(mainnet[1]->coin_uid, "BTC", float100_t("0.01"), float100_t("0.01"), float100_t(0)),
            float100_t("0.005"), float100_t("1.5"), OrderMaker("maker", "address"), 1700000000000);
    }();
    static const nlohmann::json pristine = [] {
        nlohmann::json j;
        OrderToJson(j, base);
        return j;
    }();
    try {
        const std::unique_ptr<IOrder> copy = base->Clone(overrides);
        FUZZ_CHECK(copy->GetType() == OrderType::Floating);
    } catch (const nlohmann::json::exception&) {
    } catch (const std::runtime_error&) {
    }
    nlohmann::json now;
    OrderToJson(now, base);
    FUZZ_CHECK(now == pristine);
}

}  // namespace

VELKOR_FUZZ_TARGET(order_json) {
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }
    CheckCloneLeavesOriginal(*json);
    OrderPtr order;
    try {
        OrderFromJson(*json, order);
        if (!order) {
            // Not an envelope: read it as the data object of a floating order.
            auto bare = std::make_shared<FloatingOrder>();
            bare->FromJson(*json);
            order = bare;
        }
    } catch (const nlohmann::json::exception&) {
        FUZZ_CHECK(order == nullptr);  // a failed read hands out no half-read order
        return 0;
    } catch (const std::runtime_error&) {
        FUZZ_CHECK(order == nullptr);
        return 0;
    }
    CheckRoundTrip(order);
    CheckValidation(order);
    return 0;
}
}  // namespace velkor::fuzz::order_json_fuzz
