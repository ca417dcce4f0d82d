// The order book pool in its JSON form (tables of rows whose fields are whatever peers sent):
// read, written back, read again, then grouped into price levels and changed by order id.

#include "FuzzJson.h"

#include "core/assets/Assets.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/orderbook/OrderBookTablePool.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::fuzz::order_book_json_fuzz {

using namespace velkor::core;
using namespace velkor::core::orders;

namespace {

const std::shared_ptr<currencies::CurrencyPairs>& BuiltInPairs() {
    static const auto pairs = std::make_shared<currencies::CurrencyPairs>(
        std::make_shared<assets::Assets>(std::make_shared<coins::Coins>(true)));
    return pairs;
}

// Grouping either refuses and leaves the pool as it was, or gives at most `maximum` levels per side.
void CheckGrouping(OrderBookTablePool& pool, const std::string& key) {
    constexpr int32_t kMaximum = 5;
    nlohmann::json before;
    pool.ToJson(before);
    bool grouped = false;
    try {
        grouped = pool.GroupPriceLevels(BuiltInPairs(), key, kMaximum, {});
    } catch (const nlohmann::json::exception&) {
        return;  // a row without its texts: documented
    } catch (const std::runtime_error&) {
        return;
    }
    if (!grouped) {
        nlohmann::json after;
        pool.ToJson(after);
        FUZZ_CHECK(after == before);
        return;
    }
    const auto [buy, sell] = pool.GetTables(key);
    for (const OrderBookTablePtr& table : {buy, sell}) {
        if (table) {
            FUZZ_CHECK(table->GetProcessedData().size() <= static_cast<size_t>(kMaximum));
        }
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(orderbook_json) {
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }
    OrderBookTablePool pool;
    try {
        pool.FromJson(*json);
    } catch (const nlohmann::json::exception&) {
        FUZZ_CHECK(pool.GetItems().empty());  // a failed read leaves the map as it was
        return 0;
    }

    nlohmann::json written;
    OrderBookTablePool back = velkor::fuzz::CheckWrittenReadsBack(pool, written);
    FUZZ_CHECK(back.IsEqual(pool));
    FUZZ_CHECK(pool.IsEqual(back));
    FUZZ_CHECK(back.GetRowCount() == pool.GetRowCount());
    const auto clone = pool.Clone();
    FUZZ_CHECK(clone->IsEqual(pool));

    // Table changes by order id on the rows as read: the walk may refuse a row whose id is not
    // text, but an added order is found again and removed again.
    for (const auto& [key, item] : back.GetItems()) {
        (void)item;
        CheckGrouping(pool, key);
        const auto order =
            std::make_shared<LimitOrder>(OrderOperation::Buy, "fuzz-order-id",
                                         OrderAsset("a", "A", float100_t(1), float100_t(1), float100_t(1)),
                                         OrderAsset("b", "B", float100_t(1), float100_t(1), float100_t(0)),
                                         float100_t(1), OrderMaker(), 1);
        try {
            const size_t rows = back.GetRowCount();
            size_t removed = 0;
            while (back.RemoveOrderById(key, static_cast<int>(OrderOperation::Buy), "fuzz-order-id")) {
                ++removed;
            }
            const auto added = back.AddOrder(key, order);
            FUZZ_CHECK(added != nullptr);
            FUZZ_CHECK(back.AddOrder(key, order) == nullptr);  // one row per order id
            FUZZ_CHECK(back.RemoveOrder(key, order) == added);
            FUZZ_CHECK(back.GetRowCount() == rows - removed);
        } catch (const nlohmann::json::exception&) {
        }
    }
    return 0;
}
}  // namespace velkor::fuzz::order_book_json_fuzz
