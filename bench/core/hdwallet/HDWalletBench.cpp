// Cost of opening a wallet's keys: the seed from the phrase plus 20 key derivations, against the
// one PBKDF2-HMAC-SHA512 run (2048 rounds) that the seed itself needs. The derivation steps
// should add no more than a fifth to that.

#include "core/hdwallet/HDWallet.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

using velkor::core::hdwallet::HDWallet;

const std::vector<std::string> kWords = {"hamster", "diagram", "private", "dutch",   "cause", "delay",
                                         "private", "meat",    "slide",   "toddler", "razor", "book",
                                         "happy",   "fancy",   "gospel",  "tennis",  "maple", "dilemma",
                                         "loan",    "word",    "shrug",   "inflict", "delay", "length"};

std::string Phrase() {
    std::string phrase;
    for (const auto& word : kWords) {
        phrase += (phrase.empty() ? "" : " ") + word;
    }
    return phrase;
}

std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i) {
        paths.push_back("m/84'/0'/0'/0/" + std::to_string(i));
    }
    return paths;
}

void BarePbkdf2(benchmark::State& state) {
    const std::string phrase = Phrase();
    const std::string salt = "mnemonic";
    unsigned char seed[64];
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(phrase.data(), static_cast<int>(phrase.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          2048, EVP_sha512(), sizeof(seed), seed);
        benchmark::DoNotOptimize(seed);
    }
}

// A fresh wallet each time: phrase validation, seed, root key, then 20 private derivations
// along the coin paths, as the wallet derives them; with `publicKeys` also each key's compressed
// public key, which a stored key carries.
void OpenKeys(benchmark::State& state, bool publicKeys) {
    const auto paths = Paths();
    for (auto _ : state) {
        HDWallet wallet{velkor::core::WalletId(), velkor::core::database::DatabaseSettings()};
        if (!wallet.Init(kWords, false)) {
            state.SkipWithError("init failed");
            break;
        }
        for (const auto& path : paths) {
            auto key = wallet.DeriveKey(path);
            benchmark::DoNotOptimize(publicKeys ? key.GetPublicKey().data() : key.GetSecret().data());
        }
    }
}

void SeedAndTwentyDerivations(benchmark::State& state) {
    OpenKeys(state, false);
}

void SeedAndTwentyDerivationsWithPublicKeys(benchmark::State& state) {
    OpenKeys(state, true);
}

}  // namespace

BENCHMARK(BarePbkdf2)->Unit(benchmark::kMicrosecond);
BENCHMARK(SeedAndTwentyDerivations)->Unit(benchmark::kMicrosecond);
BENCHMARK(SeedAndTwentyDerivationsWithPublicKeys)->Unit(benchmark::kMicrosecond);
