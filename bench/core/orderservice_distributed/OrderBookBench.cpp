// The order book with 10,000 peers' orders on each side of XMR/BTC: filing them, matching one
// crossing own order against one side, and building the candidate group of an own order that
// crosses every order of that side. Each run reports microseconds per order.

#include "core/assets/Assets.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/LimitOrder.h"
#include "core/orderservice_distributed/Matcher.h"
#include "core/orderservice_distributed/OrderBookController.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace velkor::orderservice_distributed;
using velkor::core::orders::LimitOrder;
using velkor::core::orders::OrderAsset;
using velkor::core::orders::OrderMaker;
using velkor::core::orders::OrderOperation;
using velkor::core::orders::OrderPtr;
using velkor::core::orders::Orders;

namespace {

// Tables makes the coin and pair tables and the synthetic orders, and the benchmarks feed those
// orders either to an OrderBookController or straight to a Matcher. Filing runs with a matcher
// that does nothing, and matching runs without a book, so each cost is measured apart from the
// other. The candidates a match yields are only counted. The orders are made before the timed
// loops.
constexpr int kPerSide = 10'000;
const std::string kPeer = "04peer";

struct Tables {
    Tables()
        : assets(std::make_shared<velkor::core::assets::Assets>(std::make_shared<velkor::core::coins::Coins>(true))),
          pairs(std::make_shared<velkor::core::currencies::CurrencyPairs>(assets)),
          xmr(assets->coins->mainnet_coins[0]->coin_uid),
          btc(assets->coins->mainnet_coins[1]->coin_uid) {}

    // The BTC side is derived from amount and price, so the two sides agree: 50 at 0.0051 gives a
    // total of 0.255.
    OrderPtr Order(OrderOperation operation, const std::string& id, const float100_t& price, const std::string& maker,
                   const std::string& address, const float100_t& amount = 1) const {
        const float100_t total = amount * price;
        return std::make_shared<LimitOrder>(operation, id, OrderAsset(xmr, "XMR", amount, amount, float100_t("0.1")),
                                            OrderAsset(btc, "BTC", total, total, float100_t(0)), price,
                                            OrderMaker(maker, address), 1700000000000);
    }
    // Sells from 0.005 upwards and buys from 0.0049 downwards, one price step apart.
    Orders Side(OrderOperation operation) const {
        Orders orders;
        for (int i = 0; i < kPerSide; ++i) {
            // Sells run from 0.005 to 0.014999. Buys move by a tenth of the step, down to
            // 0.0039001; with the full step they would drop below zero after 4,900 orders.
            const float100_t step = float100_t(i) / 1'000'000;
            const float100_t price =
                operation == OrderOperation::Sell ? float100_t("0.005") + step : float100_t("0.0049") - step / 10;
            orders.push_back(Order(operation, (operation == OrderOperation::Sell ? "s" : "b") + std::to_string(i), price,
                                   "peer", kPeer));
        }
        return orders;
    }

    // Must stay declared first: members are initialized in declaration order, and the initializers
    // of the other three read it.
    std::shared_ptr<velkor::core::assets::Assets> assets;
    velkor::core::currencies::CurrencyPairsPtr pairs;
    std::string xmr;
    std::string btc;
};

// The count runs on over all iterations, so the benchmarks divide it by the iteration count to
// report candidates per match.
struct Discard : IMatchCandidateListener {
    void OnMatchCandidatesCreated(std::vector<MatchCandidate> candidates) override { count += candidates.size(); }
    size_t count = 0;
};

struct NoMatcher : IMatcher {
    void Match(const OrderPtr&, const Orders&) override {}
};

void PerOrder(benchmark::State& state, int orders) {
    // The rate flag multiplies the orders by the iterations and divides by the time, and the
    // invert flag turns that into seconds per order. Three iterations of 20,000 orders in 0.6 s
    // give 10 microseconds.
    state.counters["per_order"] =
        benchmark::Counter(static_cast<double>(orders), benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}

void BM_FileBothSides(benchmark::State& state) {
    const Tables tables;
    const Orders sells = tables.Side(OrderOperation::Sell);
    const Orders buys = tables.Side(OrderOperation::Buy);
    const std::string own = "04own";
    for (auto _ : state) {
        // A new book for each iteration, so every order is filed into an empty book and not on top
        // of the last round's. The matcher is declared before the book that is given it, so it is
        // destroyed after it.
        NoMatcher matcher;
        OrderBookController book(matcher, tables.pairs, own);
        // As the relay delivers them: one notification each, validated and filed.
        for (const OrderPtr& order : sells) {
            book.OnOrdersAdded(kPeer, {order}, false);
        }
        for (const OrderPtr& order : buys) {
            book.OnOrdersAdded(kPeer, {order}, false);
        }
        benchmark::DoNotOptimize(book.GetPeersSellOrders(tables.pairs->Find(tables.xmr, tables.btc)->name).size());
    }
    PerOrder(state, 2 * kPerSide);
}
BENCHMARK(BM_FileBothSides)->Unit(benchmark::kMillisecond)->Iterations(3);

// The limit of 0.0051 reaches 101 sells, from step 0 to step 100, so the own order's amount of 50
// is what bounds the match, not its price.
void BM_MatchOneCrossingOrder(benchmark::State& state) {
    const Tables tables;
    const Orders sells = tables.Side(OrderOperation::Sell);
    // Crosses the 50 cheapest sells, at one whole order each.
    const OrderPtr own = tables.Order(OrderOperation::Buy, "own", float100_t("0.0051"), "me", "04own", 50);
    Discard listener;
    Matcher matcher(tables.pairs);
    matcher.SetListener(&listener);
    for (auto _ : state) {
        matcher.Match(own, sells);
    }
    // The time is spread over all 10,000 sells handed to Match, not over the candidates found.
    PerOrder(state, kPerSide);
    state.counters["candidates"] = static_cast<double>(listener.count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MatchOneCrossingOrder)->Unit(benchmark::kMicrosecond);

// A limit of 1 lies far above the dearest sell at 0.014999, and the amount of 10,000 equals the
// whole side at one unit each, so neither price nor amount ends the match early.
void BM_GroupEveryCrossing(benchmark::State& state) {
    const Tables tables;
    const Orders sells = tables.Side(OrderOperation::Sell);
    // Crosses every sell and takes all of them: one group of 10,000 candidates.
    const OrderPtr own = tables.Order(OrderOperation::Buy, "own", float100_t(1), "me", "04own", kPerSide);
    Discard listener;
    Matcher matcher(tables.pairs);
    matcher.SetListener(&listener);
    for (auto _ : state) {
        matcher.Match(own, sells);
    }
    PerOrder(state, kPerSide);
    state.counters["candidates"] = static_cast<double>(listener.count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GroupEveryCrossing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

