// Relay delivery on loopback: publish-to-delivery latency across 3 and 5 nodes (go-waku's node
// program and 2 or 4 wallet gateways) and the broadcasts one node can publish per second. Each
// wallet's node is built as the Wallet builds it, from that wallet's configuration file with only
// its bootstrap nodes changed.
// It starts networked nodes: run it only with loopback as the only network, for example
//     scripts/offline.sh build/bench/core/p2p/bench_relay

#include "RelayNetwork.h"
#include "WalletGateway.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// Stamps the arrival of each numbered message ("<number>" payloads) at one node.
class ArrivalLog : public IP2PMessageListener {
public:
    explicit ArrivalLog(size_t slots) : arrivals_(slots) {}
    void OnP2PMessage(P2PMessage message) override {
        const auto now = Clock::now();
        const size_t index = std::strtoul(message.payload.c_str(), nullptr, 10);
        std::lock_guard lock(mutex_);
        if (index < arrivals_.size() && arrivals_[index] == Clock::time_point{}) {
            arrivals_[index] = now;
            ++count_;
        }
    }
    size_t Count() {
        std::lock_guard lock(mutex_);
        return count_;
    }
    Clock::time_point At(size_t index) {
        std::lock_guard lock(mutex_);
        return arrivals_[index];
    }

private:
    std::mutex mutex_;
    std::vector<Clock::time_point> arrivals_;
    size_t count_ = 0;
};

struct Network {
    explicit Network(int gateways, size_t messages) {
        // Ports outside the shipped range, which the wallets' nodes take first (this program,
        // unlike them, cannot move to free ones).
        program = std::make_unique<WakuNodeProgram>("127.0.0.1", 60200, 9200, dir.path().toStdString());
        const std::string enr = program->Start();
        for (int i = 0; i < gateways; ++i) {
            nodes.push_back(MakeWalletGateway("bench-wallet-" + std::to_string(i), std::vector{enr}));
            logs.push_back(std::make_unique<ArrivalLog>(messages));
            nodes.back()->RegisterReceiver(logs.back().get());
            nodes.back()->Start();
        }
        // Every gateway with at least two peers, then a moment for the relay mesh to form.
        const auto limit = Clock::now() + 60s;
        const auto connected = [](const auto& node) {
            return AsWaku(*node).GetStatus() == P2PNetworkStatus::Connected;
        };
        while (Clock::now() < limit && !std::all_of(nodes.begin(), nodes.end(), connected)) {
            std::this_thread::sleep_for(100ms);
        }
        std::this_thread::sleep_for(3s);
    }

    QTemporaryDir dir;
    std::unique_ptr<WakuNodeProgram> program;
    // Declared before the gateways so that it outlives them: they deliver until they are gone.
    std::vector<std::unique_ptr<ArrivalLog>> logs;
    std::vector<std::unique_ptr<IP2PGateway>> nodes;
};

void BM_PublishToDelivery(benchmark::State& state) {
    const int gateways = static_cast<int>(state.range(0)) - 1;
    constexpr size_t kMessages = 200;
    Network network(gateways, kMessages);
    std::vector<double> latencies;
    for (auto _ : state) {
        std::vector<Clock::time_point> sent(kMessages);
        for (size_t i = 0; i < kMessages; ++i) {
            sent[i] = Clock::now();
            network.nodes[0]->Broadcast(std::to_string(i));
            std::this_thread::sleep_for(10ms);
        }
        const auto limit = Clock::now() + 20s;
        for (auto& log : network.logs) {
            while (log->Count() < kMessages && Clock::now() < limit) {
                std::this_thread::sleep_for(10ms);
            }
        }
        // Delivery to the other wallets (the sender's own echo is not a delivery).
        for (size_t n = 1; n < network.logs.size(); ++n) {
            for (size_t i = 0; i < kMessages; ++i) {
                const auto at = network.logs[n]->At(i);
                if (at != Clock::time_point{}) {
                    latencies.push_back(std::chrono::duration<double, std::milli>(at - sent[i]).count());
                }
            }
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const size_t expected = static_cast<size_t>(gateways - 1) * kMessages * state.iterations();
    if (!latencies.empty()) {
        state.counters["p50_ms"] = latencies[latencies.size() / 2];
        state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
    state.counters["delivered"] = static_cast<double>(latencies.size()) / static_cast<double>(expected);
}
BENCHMARK(BM_PublishToDelivery)->Arg(3)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_BroadcastsPerSecond(benchmark::State& state) {
    constexpr size_t kMessages = 2000;
    Network network(2, kMessages);
    size_t sent = 0;
    for (auto _ : state) {
        network.nodes[0]->Broadcast(std::to_string(sent % kMessages));
        ++sent;
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
}
BENCHMARK(BM_BroadcastsPerSecond)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
