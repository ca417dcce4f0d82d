// The trade page's order book under load: 10,000 orders per side of one pair, shown in the two
// order-book views with their painting delegates. One burst is 1,000 order updates filed in the
// table pool, then what the page does once per burst: regroup the pair's levels, hand both models
// their tables, and repaint both views. All of it runs on the GUI thread, so the time per burst is
// how long the GUI thread is blocked by it.

#include "core/assets/Assets.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/orderbook/OrderBookTablePool.h"
#include "ui/delegates/OrderBookTableDataDelegate.h"
#include "ui/models/OrderBookTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>

#include <random>

#include <time.h>

using namespace velkor::core;
using namespace velkor::core::orders;

namespace {

constexpr int kPerSide = 10000;
constexpr int kBurst = 1000;

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct Book {
    std::shared_ptr<currencies::CurrencyPairs> pairs;
    currencies::CurrencyPairPtr pair;
    std::string key;
    std::string alpha;
    std::string beta;
    OrderBookTablePool pool;
    std::vector<OrderPtr> orders;
    std::mt19937 random{7};

    OrderPtr Make(OrderOperation operation, int i) {
        std::uniform_int_distribution<int> cents(0, 500000);
        std::uniform_int_distribution<int> lots(1, 20);
        const bool buy = operation == OrderOperation::Buy;
        const float100_t price = (buy ? float100_t(60000) : float100_t(65000)) +
                                 float100_t(cents(random)) / 100 * (buy ? -1 : 1);
        const float100_t amount = float100_t(lots(random)) / 1000;
        return std::make_shared<LimitOrder>(operation, (buy ? "b" : "s") + std::to_string(i),
                                            OrderAsset(alpha, "BTC", amount, amount, float100_t("0.001")),
                                            OrderAsset(beta, "USDT", float100_t(amount * price),
                                                       float100_t(amount * price), 0),
                                            price, OrderMaker(), 1);
    }
};

std::unique_ptr<Book> MakeBook() {
    auto book = std::make_unique<Book>();
    auto coinTable = std::make_shared<coins::Coins>(true);
    book->pairs = std::make_shared<currencies::CurrencyPairs>(std::make_shared<assets::Assets>(coinTable));
    book->alpha = coinTable->mainnet_coins[1]->coin_uid;
    book->beta = coinTable->mainnet_coins[4]->coin_uid;
    book->key = book->alpha + "/" + book->beta;
    book->pair = book->pairs->Find(book->alpha, book->beta);
    for (int i = 0; i < kPerSide; ++i) {
        for (OrderOperation side : {OrderOperation::Buy, OrderOperation::Sell}) {
            OrderPtr order = book->Make(side, i);
            book->pool.AddOrder(book->key, order);
            book->orders.push_back(order);
        }
    }
    book->pool.SetPriceGroupLevel(book->key, "10");
    return book;
}

// The two order-book views of the page with their models and delegates.
struct Views {
    velkor::models::OrderBookTableModel* buyModel = nullptr;
    velkor::models::OrderBookTableModel* sellModel = nullptr;
    std::unique_ptr<QTableView> buyView;
    std::unique_ptr<QTableView> sellView;

    Views();
    // What the page does once per burst: regroup, hand both models their tables, repaint.
    void Refresh(Book& book) {
        book.pool.GroupPriceLevels(book.pairs, book.key, velkor::models::OrderBookTableModel::kLevelRows, {});
        const auto [buy, sell] = book.pool.GetTables(book.key);
        buyModel->Update(book.pair, buy->Clone());
        sellModel->Update(book.pair, sell->Clone());
        Repaint();
    }
    // Paints both views as the screen would, whether or not a window system shows them.
    void Repaint() {
        benchmark::DoNotOptimize(buyView->grab());
        benchmark::DoNotOptimize(sellView->grab());
    }
};

QTableView* MakeView(int side, velkor::models::OrderBookTableModel*& model) {
    auto* view = new QTableView;
    model = new velkor::models::OrderBookTableModel(nullptr, side, view);
    view->setItemDelegate(new velkor::delegates::OrderBookTableDataDelegate(view));
    view->setModel(model);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->verticalHeader()->hide();
    view->resize(460, 340);
    view->show();
    return view;
}

Views::Views() : buyView(MakeView(1, buyModel)), sellView(MakeView(2, sellModel)) {}

// The page files each order event as it comes (one event loop turn each) and rebuilds the book
// once the burst's events are handled. Reported: the whole burst, and the longest single turn of
// the GUI thread in it (an update, or the rebuild with its repaint).
void BM_OrderBookBurst(benchmark::State& state) {
    App();
    auto book = MakeBook();
    Views views;
    std::uniform_int_distribution<size_t> pick(0, book->orders.size() - 1);
    std::vector<OrderPtr> burst(kBurst);
    using Clock = std::chrono::steady_clock;
    double longestTurnMs = 0;
    double longestUpdateMs = 0;
    double rebuildMs = 0;
    double rebuildSumMs = 0;
    double rebuildCpuSumMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // 1,000 re-priced orders, made outside the timing.
        for (OrderPtr& order : burst) {
            const OrderPtr& old = book->orders[pick(book->random)];
            order = OrderPtr(book->Make(old->GetOperation(), 0)->Clone({{"id", old->GetId()}}));
        }
        state.ResumeTiming();
        for (const OrderPtr& order : burst) {
            const auto started = Clock::now();
            book->pool.UpdateOrder(book->key, order);
            longestUpdateMs =
                std::max(longestUpdateMs, std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        }
        const auto started = Clock::now();
        const double cpuStarted = ThreadCpuMs();
        views.Refresh(*book);
        const double refresh = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        rebuildCpuSumMs += ThreadCpuMs() - cpuStarted;
        rebuildSumMs += refresh;
        rebuildMs = std::max(rebuildMs, refresh);
        longestTurnMs = std::max({longestTurnMs, longestUpdateMs, refresh});
    }
    state.counters["longest_turn_ms"] = longestTurnMs;
    state.counters["longest_update_ms"] = longestUpdateMs;
    state.counters["rebuild_and_repaint_ms"] = rebuildMs;
    // Wall time suffers from other load on the machine; the thread's own CPU time does not.
    state.counters["mean_rebuild_ms"] = rebuildSumMs / double(state.iterations());
    state.counters["mean_rebuild_cpu_ms"] = rebuildCpuSumMs / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kBurst);
}

// The repaint of both views alone, for comparison.
void BM_OrderBookRepaint(benchmark::State& state) {
    App();
    auto book = MakeBook();
    Views views;
    views.Refresh(*book);
    for (auto _ : state) {
        views.Repaint();
    }
}

}  // namespace

BENCHMARK(BM_OrderBookBurst)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OrderBookRepaint)->Unit(benchmark::kMillisecond)->Iterations(50);
