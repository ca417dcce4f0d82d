// Password guesses per second on one core against a stolen wallet file: each guess is one call
// of the program's own reader with a wrong password, on a format-2 file (two SHA-256 rounds and
// one AES-CBC decryption per guess) and on a format-3 file with the parameters the program
// writes (one Argon2id derivation per guess). The items-per-second column is the guess rate.

#include "core/appdata/AppData.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using velkor::core::appdata::AppData;

nlohmann::json Document() {
    const std::vector<std::string> words(24, "abandon");
    return {{"version", 1u},
            {"wallet", {{"client-uuid", "{0e3f2d6c-1c52-4b8e-9a55-3b7f5e0c2d11}"}, {"mnemonic", words}}}};
}

void Guesses(benchmark::State& state, uint32_t format) {
    const auto payload = AppData::Pack(format, Document(), "the real password");
    if (!payload) {
        state.SkipWithError("pack failed");
        return;
    }
    uint64_t guess = 0;
    for (auto _ : state) {
        const std::string password = "guess " + std::to_string(guess++);
        benchmark::DoNotOptimize(AppData::Unpack(format, *payload, password));
    }
    state.SetItemsProcessed(static_cast<int64_t>(guess));
}

void FormatTwo(benchmark::State& state) {
    Guesses(state, 2);
}

void FormatThree(benchmark::State& state) {
    Guesses(state, 3);
}

}  // namespace

BENCHMARK(FormatTwo)->Unit(benchmark::kMicrosecond);
BENCHMARK(FormatThree)->Unit(benchmark::kMillisecond)->Iterations(8);
