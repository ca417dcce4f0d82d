// One price-index cycle over every pair the index knows, against a local server standing in for
// all ten exchanges: wall time, the peak number of threads and the memory it takes.
//
// Run inside a loopback-only namespace:
//   unshare -n sh -c 'ip link set lo up; exec build/bench/core/indexservice/bench_index_cycle'

#include "ExchangeReplies.h"

#include "core/assets/Assets.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/indexservice/ExchangeProviders.h"
#include "core/indexservice/IndexService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace velkor::core::indexservice;

namespace {

// A field of /proc/self/status ("Threads", "VmRSS", "VmHWM"), as its number.
long Status(const char* field) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':')) {
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    velkor::test::ExchangeStandIn exchanges;
    // Every market of every exchange answers, at prices near 1.
    int markets = 0;
    for (int32_t type = 0; type < kExchangeProviderCount; ++type) {
        for (const auto& [pair, entry] : CreateExchangeProvider(type)->GetPairTable()) {
            if (!entry.IsComposite()) {
                exchanges.Serve(ExchangeProviderType(type), pair, 0.999 + 0.0001 * type, 1.001 + 0.0001 * type);
                ++markets;
            }
        }
    }
    std::map<std::string, std::string> urls;
    for (int32_t type = 0; type < kExchangeProviderCount; ++type) {
        urls[ExchangeProviderName(type)] = exchanges.Server().BaseUrl().toStdString();
    }
    auto coins = std::make_shared<velkor::core::coins::Coins>(true);
    auto pairs = std::make_shared<velkor::core::currencies::CurrencyPairs>(
        std::make_shared<velkor::core::assets::Assets>(coins));

    std::printf("markets served: %d\n", markets);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    for (int round = 0; round < rounds; ++round) {
        IndexService index;
        index.SetProviderEndpoints(urls, {exchanges.Certificates().ca});
        index.Init(pairs);
        int subscribed = 0;
        for (const auto& [pair, settings] : index.GetPairTable()) {
            index.SubscribeCoinRate(pair, {});
            ++subscribed;
        }
        // Pairs some exchange can price: each gets exactly one CoinsPairUpdated in the first cycle.
        int priced = 0;
        for (const auto& [pair, settings] : index.GetPairTable()) {
            for (const auto& provider : index.GetProviders()) {
                if (provider->Serves(pair)) {
                    ++priced;
                    break;
                }
            }
        }
        exchanges.Server().ClearRequests();
        const long threadsBefore = Status("Threads");
        const long rssBefore = Status("VmRSS");
        std::atomic<bool> sampling{true};
        std::atomic<long> peakThreads{0};
        std::thread sampler([&] {
            while (sampling) {
                peakThreads = std::max(peakThreads.load(), Status("Threads"));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        QSignalSpy updates(&index, &IndexService::CoinsPairUpdated);
        QElapsedTimer clock;
        clock.start();
        index.Start();
        const bool complete = QTest::qWaitFor([&] { return updates.count() >= priced; }, 60000);
        const qint64 wall = clock.elapsed();
        const long rssPeak = Status("VmHWM");
        index.Stop();
        sampling = false;
        sampler.join();
        std::printf("round %d: %d pairs subscribed, %d priced%s, %d requests, cycle %lld ms, threads %ld before / "
                    "%ld peak (sampler included) / %ld after stop, RSS %ld kB before, peak RSS %ld kB, RSS %ld kB after\n",
                    round, subscribed, int(updates.count()), complete ? "" : " (incomplete)",
                    int(exchanges.Server().Requests().size()), wall, threadsBefore, peakThreads.load(),
                    Status("Threads"), rssBefore, rssPeak, Status("VmRSS"));
    }
    return 0;
}
