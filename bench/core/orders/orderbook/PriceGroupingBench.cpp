// Price grouping of a deep book: 10,000 orders per side of the BTC/USDT pair, grouped into the
// 13 levels per side the trade page shows, with and without own orders.

#include "core/coins/Coin.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/orderbook/OrderBookTablePool.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace velkor::core;
using namespace velkor::core::orders;

namespace {
// Builds a reproducible two-sided book once, then times only the grouping call on it. MakeBook
// files each order in the pool under one pair key and keeps some of the same order objects as the
// own orders. The benchmark hands the pair table, that key and the own orders back to the pool, so
// all four members must come from the same build.
struct Book {
    std::shared_ptr<currencies::CurrencyPairs> pairs;
    std::string key;
    OrderBookTablePool pool;
    Orders own;
};

Book MakeBook(int perSide, int ownPerSide) {
    Book book;
    auto coinTable = std::make_shared<coins::Coins>(true);
    book.pairs = std::make_shared<currencies::CurrencyPairs>(std::make_shared<assets::Assets>(coinTable));
    const std::string alpha = coinTable->mainnet_coins[1]->coin_uid;
    const std::string beta = coinTable->mainnet_coins[4]->coin_uid;
    book.key = alpha + "/" + beta;
    // The fixed seed gives both argument sets the same prices and amounts, so they differ only in
    // own orders.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cents(0, 500000);
    std::uniform_int_distribution<int> lots(1, 20);
    for (int side = 0; side < 2; ++side) {
        const OrderOperation operation = side == 0 ? OrderOperation::Buy : OrderOperation::Sell;
        const float100_t base = side == 0 ? float100_t(60000) : float100_t(65000);
        for (int i = 0; i < perSide; ++i) {
            // Buys fall from 60000 to 55000 at the lowest and sells rise from 65000 to 70000 at
            // most, so the sides never cross. A draw of 12345 gives a buy at 59876.55.
            const float100_t price = base + float100_t(cents(random)) / 100 * (side == 0 ? -1 : 1);
            const float100_t amount = float100_t(lots(random)) / 1000;
            auto order = std::make_shared<LimitOrder>(
                operation, (side == 0 ? "b" : "s") + std::to_string(i),
                OrderAsset(alpha, "BTC", amount, amount, float100_t("0.001")),
                OrderAsset(beta, "USDT", float100_t(amount * price), float100_t(amount * price), 0), price,
                OrderMaker(), 1);
            book.pool.AddOrder(book.key, order);
            if (i < ownPerSide) {
                book.own.push_back(order);
            }
        }
    }
    book.pool.SetPriceGroupLevel(book.key, "10");
    return book;
}

void BM_GroupPriceLevels(benchmark::State& state) {
    Book book = MakeBook(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.pool.GroupPriceLevels(book.pairs, book.key, 13, book.own));
    }
    // Both sides count: 10,000 per side makes 20,000 items an iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
}  // namespace

BENCHMARK(BM_GroupPriceLevels)->Args({10000, 0})->Args({10000, 20})->Unit(benchmark::kMillisecond);
