// The trade page's order book under load: 10,000 orders per side of one pair, shown in the two
// order-book views with their painting delegates. One burst is 1,000 order updates filed in the
// table pool, then what the page does once per burst: regroup the pair's levels, hand both models
// their tables, and repaint both views. All of it runs on the GUI thread, so the time per burst is
// how long the GUI thread is blocked by it.

#include "core/assets/Assets.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/orderbook/OrderBookTable.h"
#include "core/orders/orderbook/OrderBookTablePool.h"
#include "ui/delegates/OrderBookTableDataDelegate.h"
#include "ui/models/OrderBookTableModel.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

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
    // Never destroyed: Qt's devices must not be torn down by the exit handlers.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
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

// Counts the paint events of the objects it watches.
struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The two order-book views of the page with their models and delegates.
struct Views {
    PaintCounter paints;
    velkor::models::OrderBookTableModel* buyModel = nullptr;
    velkor::models::OrderBookTableModel* sellModel = nullptr;
    std::unique_ptr<QTableView> buyView;
    std::unique_ptr<QTableView> sellView;

    Views();
    // What the page does once per burst: regroup, hand both models their tables, repaint.
    void Refresh(Book& book) {
        book.pool.GroupPriceLevels(book.pairs, book.key, velkor::models::OrderBookTableModel::kLevelRows, {});
        const auto [buy, sell] = book.pool.GetTables(book.key);
        buyModel->Update(book.pair, CopyLevels(*buy));
        sellModel->Update(book.pair, CopyLevels(*sell));
        Repaint();
    }
    // Paints both views into new images, header and frame included, whether or not a window
    // system shows them.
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

Views::Views() : buyView(MakeView(1, buyModel)), sellView(MakeView(2, sellModel)) {
    // The windows are exposed once their events are handled; until then nothing paints.
    QCoreApplication::processEvents();
    buyView->viewport()->installEventFilter(&paints);
    sellView->viewport()->installEventFilter(&paints);
}

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point started) {
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// Wall time, which other load on the machine inflates, and the thread's own CPU time.
struct Timing {
    double wall = 0;
    double cpu = 0;

    Timing operator+(const Timing& other) const { return {wall + other.wall, cpu + other.cpu}; }
    static Timing Max(const Timing& a, const Timing& b) {
        return {std::max(a.wall, b.wall), std::max(a.cpu, b.cpu)};
    }
};

template <typename Work>
Timing Time(Work&& work) {
    const auto started = Clock::now();
    const double cpuStarted = ThreadCpuMs();
    work();
    return {MsSince(started), ThreadCpuMs() - cpuStarted};
}

// Mean, 99th percentile and maximum of one sample list as counters NAME_mean_ms and so on.
void Report(benchmark::State& state, const std::string& name, std::vector<double> samples) {
    if (samples.empty()) {
        return;
    }
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double sample : samples) {
        sum += sample;
    }
    const size_t p99 = std::min(samples.size() - 1, size_t(double(samples.size()) * 0.99));
    state.counters[name + "_mean_ms"] = sum / double(samples.size());
    state.counters[name + "_p99_ms"] = samples[p99];
    state.counters[name + "_max_ms"] = samples.back();
}

// One GUI-thread step, one sample per burst.
struct Step {
    std::string name;
    std::vector<double> wall;
    std::vector<double> cpu;

    void Add(const Timing& timing) {
        wall.push_back(timing.wall);
        cpu.push_back(timing.cpu);
    }
    void ReportTo(benchmark::State& state) const {
        Report(state, name, wall);
        Report(state, name + "_cpu", cpu);
    }
};

// The page files each order event as it comes (one event loop turn each) and rebuilds the book
// once the burst's events are handled; the views repaint in a later turn. Each step of that work
// is timed on its own, once per burst, in wall and thread CPU time: the longest single order
// update, the regrouping of the levels, the copies of the side tables for the models, the models'
// change announcements, and the events the views post themselves: their layout and the paint of
// the changed cells ("paint"). "grab" draws both whole views into new images besides, which the
// page never does; it is reported for comparison with earlier figures. "turn" is the longest
// single GUI-thread turn of the burst: an update, the rebuild (regroup, copies, announcements) or
// the paint.
void BM_OrderBookBurst(benchmark::State& state) {
    App();
    auto book = MakeBook();
    Views views;
    views.Refresh(*book);
    views.paints.count = 0;
    std::uniform_int_distribution<size_t> pick(0, book->orders.size() - 1);
    std::vector<OrderPtr> burst(kBurst);
    Step update{"update"}, group{"group"}, copy{"copy"}, model{"model"}, paint{"paint"}, grab{"grab"}, turn{"turn"};
    for (auto _ : state) {
        state.PauseTiming();
        // 1,000 re-priced orders, made outside the timing.
        for (OrderPtr& order : burst) {
            const OrderPtr& old = book->orders[pick(book->random)];
            order = OrderPtr(book->Make(old->GetOperation(), 0)->Clone({{"id", old->GetId()}}));
        }
        state.ResumeTiming();
        Timing longestUpdate;
        for (const OrderPtr& order : burst) {
            longestUpdate = Timing::Max(longestUpdate, Time([&] { book->pool.UpdateOrder(book->key, order); }));
        }
        const Timing grouped = Time([&] {
            book->pool.GroupPriceLevels(book->pairs, book->key, velkor::models::OrderBookTableModel::kLevelRows, {});
        });
        OrderBookTablePtr buyCopy;
        OrderBookTablePtr sellCopy;
        const Timing copied = Time([&] {
            const auto [buy, sell] = book->pool.GetTables(book->key);
            buyCopy = CopyLevels(*buy);
            sellCopy = CopyLevels(*sell);
        });
        const Timing announced = Time([&] {
            views.buyModel->Update(book->pair, std::move(buyCopy));
            views.sellModel->Update(book->pair, std::move(sellCopy));
        });
        const Timing painted = Time([] { QCoreApplication::sendPostedEvents(); });
        grab.Add(Time([&] { views.Repaint(); }));
        update.Add(longestUpdate);
        group.Add(grouped);
        copy.Add(copied);
        model.Add(announced);
        paint.Add(painted);
        turn.Add(Timing::Max(Timing::Max(longestUpdate, grouped + copied + announced), painted));
    }
    // Cell paint events per burst (4: the paint event and the grab of both views), so that the
    // paint figures are known to time real drawing.
    state.counters["cell_paints_per_burst"] = double(views.paints.count) / double(state.iterations());
    for (const Step* step : {&turn, &update, &group, &copy, &model, &paint, &grab}) {
        step->ReportTo(state);
    }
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

BENCHMARK(BM_OrderBookBurst)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_OrderBookRepaint)->Unit(benchmark::kMillisecond)->Iterations(50);
