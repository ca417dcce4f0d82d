#include "app/utils/DecimalUtils.h"
#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "app/utils/ThreadPool.h"

#include <benchmark/benchmark.h>

namespace {

// The order-book loops compare prices at a pair's precision (table) and, rarely, beyond it.
void BM_DecimalEqual(benchmark::State& state) {
    const float100_t a = velkor::utils::ParseFloat100("12345.678901234");
    const float100_t b = velkor::utils::ParseFloat100("12345.678901239");
    const auto precision = uint32_t(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(velkor::utils::DecimalEqual(a, b, precision));
    }
}
BENCHMARK(BM_DecimalEqual)->Arg(8)->Arg(41)->Arg(60);

void BM_ToHexFromHex32(benchmark::State& state) {
    const velkor::utils::Bytes bytes(32, 0xa5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(velkor::utils::FromHex(velkor::utils::ToHex(bytes)));
    }
}
BENCHMARK(BM_ToHexFromHex32);

// Submit to an idle pool and wait for the result: the wake-up cost of a sleeping worker.
void BM_PoolRoundTrip(benchmark::State& state) {
    thread_pool pool(uint32_t(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(pool.submit([] { return 1; }).get());
    }
}
BENCHMARK(BM_PoolRoundTrip)->Arg(2)->Arg(32)->UseRealTime();

// A verbose record below the channel's threshold: the message is never built.
void BM_FilteredLogRecord(benchmark::State& state) {
    velkor::SetupLogging(3, std::string("/tmp/velkor-bench-logs"));
    int i = 0;
    for (auto _ : state) {
        VLOG_VERBOSE(velkor::log::Main) << "filtered record " << ++i;
    }
    benchmark::DoNotOptimize(i);
}
BENCHMARK(BM_FilteredLogRecord);

}  // namespace
