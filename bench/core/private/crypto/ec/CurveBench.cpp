/*
 * Times the elliptic curve operations one at a time: making and checking a dleq proof, making and
 * checking a secp256k1 adaptor signature, and turning an Ed25519 scalar into a point. Keys,
 * signatures and scalars are prepared ahead of the timed loops, so setup stays out of the figures.
 * Where a call reports success or failure, a failure ends the benchmark with an error instead of a
 * time.
 */
#include "core/private/crypto/ec/AdaptorSignature.h"
#include "core/private/crypto/ec/Dleq.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Secp256k1.h"

#include "core/private/crypto/Crypto.h"

#include <benchmark/benchmark.h>

using namespace velkor::core::crypto;
namespace sc = velkor::core::crypto::ec::secp256k1;

static void BM_ProofProve(benchmark::State& state) {
    std::vector<uint8_t> proof, secret;
    for (auto _ : state) {
        if (!dleq::Prove(proof, secret)) {
            state.SkipWithError("prove failed");
            // SkipWithError does not leave a range-based loop by itself, so the break is needed.
            break;
        }
    }
}
BENCHMARK(BM_ProofProve)->Unit(benchmark::kMillisecond);

static void BM_ProofVerify(benchmark::State& state) {
    std::vector<uint8_t> proof, secret;
    if (!dleq::Prove(proof, secret)) {
        state.SkipWithError("prove failed");
        return;
    }
    std::array<uint8_t, 32> ed{};
    std::array<uint8_t, 33> secp{};
    for (auto _ : state) {
        if (!dleq::Verify(proof, ed, secp)) {
            state.SkipWithError("verify failed");
            break;
        }
    }
}
BENCHMARK(BM_ProofVerify)->Unit(benchmark::kMillisecond);

namespace {

// Members are initialised in declaration order, so each private key must stay above the public
// point multiplied from it.
struct AdaptorSetup {
    sc::Scalar signingKey = sc::GenerateRandomScalar();
    sc::Point publicKey = sc::Secp256k1Helper::Multiply(signingKey);
    sc::Scalar decryptionKey = sc::GenerateRandomScalar();
    sc::Point encryptionKey = sc::Secp256k1Helper::Multiply(decryptionKey);
    sc::Message message{};
};

}  // namespace

static void BM_AdaptorEncrypt(benchmark::State& state) {
    const AdaptorSetup s;
    for (auto _ : state) {
        // Keeps the unused result alive so that the compiler cannot drop the call being timed.
        benchmark::DoNotOptimize(sc::AdaptorEncrypt(s.signingKey, s.encryptionKey, s.message));
    }
}
BENCHMARK(BM_AdaptorEncrypt)->Unit(benchmark::kMicrosecond);

static void BM_AdaptorVerify(benchmark::State& state) {
    const AdaptorSetup s;
    const auto adaptor = sc::AdaptorEncrypt(s.signingKey, s.encryptionKey, s.message);
    for (auto _ : state) {
        if (!sc::AdaptorVerify(s.publicKey, s.encryptionKey, s.message, adaptor)) {
            state.SkipWithError("verify failed");
            break;
        }
    }
}
BENCHMARK(BM_AdaptorVerify)->Unit(benchmark::kMicrosecond);

static void BM_Ed25519ScalarToPoint(benchmark::State& state) {
    // A fixed scalar, reduced once outside the loop, so that every run times the same input.
    ed25519::Key scalar = ed25519::ReduceScalar(ed25519::Key{1, 2, 3, 4, 5, 6, 7, 8}, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ed25519::ScalarToPoint(scalar));
    }
}
BENCHMARK(BM_Ed25519ScalarToPoint)->Unit(benchmark::kMicrosecond);
