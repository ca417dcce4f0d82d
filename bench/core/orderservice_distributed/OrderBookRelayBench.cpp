// Orders per second over the relay: one wallet places a batch of orders (one "add-orders" each)
// and another wallet files them. Each wallet's node is built as the Wallet builds it, from that
// wallet's configuration file with only its bootstrap nodes changed. It starts networked nodes:
// run it only with loopback as the only network, for example
//     scripts/offline.sh build/bench/core/orderservice_distributed/bench_orderbook_relay

#include "RelayNetwork.h"
#include "WalletGateway.h"
#include "WalletStore.h"

#include "core/assets/Assets.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/orders/LimitOrder.h"
#include "core/orderservice_distributed/OrderBookController.h"
#include "core/orderservice_distributed/OrderService.h"
#include "core/p2p/P2PGatewayProxy.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using namespace velkor::orderservice_distributed;
using velkor::core::wallet::P2PGatewayProxy;

namespace {

using Clock = std::chrono::steady_clock;

// Times orders on their way from one wallet's service, over a local relay node, into another
// wallet's order book. Each Node stacks a gateway, a proxy over it and an order service over the
// proxy, and a recorder notes the network status. The benchmark starts the relay program first,
// because both wallets need its address to bootstrap, and waits until both are connected. Wallet a
// then adds the orders, and wallet b's book is polled until they have arrived.
struct Node {
    Node(const std::string& walletId, uint8_t seed, const std::string& enr, const QString& folder)
        : gateway(MakeWalletGateway(walletId, std::vector{enr})),
          proxy(*gateway, P2PGatewayProxy::Ticks(1'200'000'000)) {
        QDir(folder).mkpath("store");
        // Each wallet gets its own folder and seed, so the two do not share a store.
        const auto settings = velkor::test::StoreIn(QDir(folder).filePath("store"), seed);
        service = std::make_unique<OrderService>(proxy, Ticks(1'200'000'000), settings,
                                                 settings.client_uuid.toString(QUuid::WithBraces));
        // Registered before the gateway starts, so the recorder does not miss an early status
        // change that the wait for a connection depends on.
        proxy.RegisterNetworkStatusListener(&status);
        service->Start();
        gateway->Start();
    }
    // The service works through the proxy, and the proxy through the gateway, so the service goes
    // first while both still exist.
    ~Node() { service.reset(); }

    // Declared first so that it is destroyed last, after the proxy that was given its address.
    Recorder status;
    std::unique_ptr<IP2PGateway> gateway;
    P2PGatewayProxy proxy;
    std::unique_ptr<OrderService> service;
};

void BM_AnnounceAndFileOverTheRelay(benchmark::State& state) {
    QTemporaryDir dir;
    for (const char* name : {"program", "a", "b"}) {
        QDir(dir.path()).mkpath(name);
    }
    // Ports outside the shipped range, which the wallets' nodes take first (this program, unlike
    // them, cannot move to free ones).
    WakuNodeProgram program("127.0.0.1", 60200, 9200, QDir(dir.path()).filePath("program").toStdString());
    const std::string enr = program.Start();
    if (enr.empty()) {
        state.SkipWithError("the node program did not start");
        return;
    }
    Node a("bench-wallet-a", 1, enr, QDir(dir.path()).filePath("a"));
    Node b("bench-wallet-b", 2, enr, QDir(dir.path()).filePath("b"));
    // Waits up to 60 seconds for one wallet. Both must pass before any order is sent, or the
    // timing would include the time to connect.
    const auto connected = [](Recorder& r) {
        return r.WaitFor([](const Recorder& s) { return s.LastStatus() == P2PNetworkStatus::Connected; }, 60s);
    };
    if (!connected(a.status) || !connected(b.status)) {
        state.SkipWithError("the wallets did not connect");
        return;
    }
    const auto assets = std::make_shared<velkor::core::assets::Assets>(std::make_shared<velkor::core::coins::Coins>(true));
    const std::string xmr = assets->coins->mainnet_coins[0]->coin_uid;
    const std::string btc = assets->coins->mainnet_coins[1]->coin_uid;
    const int count = static_cast<int>(state.range(0));
    velkor::core::orders::Orders orders;
    for (int i = 0; i < count; ++i) {
        // Prices rise by a millionth from 0.005, so 500 orders end at 0.005499. Only the price,
        // and the total equal to it, tells the drafts apart.
        const float100_t price = float100_t("0.005") + float100_t(i) / 1'000'000;
        orders.push_back(std::make_shared<velkor::core::orders::LimitOrder>(
            velkor::core::orders::OrderOperation::Sell, "draft",
            velkor::core::orders::OrderAsset(xmr, "XMR", 1, 1, float100_t("0.1")),
            velkor::core::orders::OrderAsset(btc, "BTC", price, price, 0), price, velkor::core::orders::OrderMaker(),
            1700000000000));
    }
    const std::string pair = xmr + "/" + btc;
    for (auto _ : state) {
        // Counting from the book's present size keeps orders filed earlier out of this result.
        const size_t before = b.service->GetOrderBook().GetPeersSellOrders(pair).size();
        const auto start = Clock::now();
        a.service->AddOrders(orders);
        const auto announced = Clock::now();
        // Polling every 5 ms can add about that much to the measured time. After 120 seconds the
        // loop gives up, and the filed counter then shows how many arrived.
        while (b.service->GetOrderBook().GetPeersSellOrders(pair).size() < before + count &&
               Clock::now() - start < 120s) {
            std::this_thread::sleep_for(5ms);
        }
        const auto filed = Clock::now();
        const size_t got = b.service->GetOrderBook().GetPeersSellOrders(pair).size() - before;
        state.SetIterationTime(std::chrono::duration<double>(filed - start).count());
        // This rate covers only the AddOrders call, while the filed rate runs from the same start
        // until b has the orders. If 500 orders take 2 s to add and 4 s to be filed, the rates are
        // 250 and 125.
        state.counters["announced_per_s"] = count / std::chrono::duration<double>(announced - start).count();
        state.counters["filed_per_s"] = static_cast<double>(got) / std::chrono::duration<double>(filed - start).count();
        state.counters["filed"] = static_cast<double>(got);
    }
}
// Manual time makes the benchmark report the span set in the loop, from the AddOrders call to the
// end of the wait.
BENCHMARK(BM_AnnounceAndFileOverTheRelay)->Arg(500)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
