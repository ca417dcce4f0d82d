// Building and signing a wallet payment: 50 key-hash witness inputs, a payment and a change
// output. The whole build should cost little more than its 50 ECDSA signatures.

#include "core/bitcoin/chain/Endorsement.h"
#include "core/private/crypto/Crypto.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace velkor::core::bitcoin::chain;

// Three timings share one fixed wallet of 50 keys and one transaction shape: the full build with
// signing and serialization, the signature hashes alone, and one ECDSA signature alone. The first
// two count inputs as items and the third counts signatures, so their rates can be set side by
// side to see where a build spends its time.
constexpr size_t kInputs = 50;

struct Wallet {
    std::vector<Bytes> secrets;
    std::vector<Bytes> publicKeys;
    std::vector<Script> codes;

    // Secret i is 0x42 followed by 31 bytes of i + 1, so all 50 differ. Each is nonzero and below
    // the curve order, which matters because PublicKeyOf's result is dereferenced unchecked.
    Wallet() {
        for (size_t i = 0; i < kInputs; ++i) {
            Bytes secret(32, static_cast<uint8_t>(i + 1));
            secret[0] = 0x42;
            publicKeys.push_back(*PublicKeyOf(secret));
            codes.push_back(Script::KeyHashScriptCode(publicKeys.back()));
            secrets.push_back(std::move(secret));
        }
    }
};

// Built on the first call. Each benchmark that needs it calls this before its loop, so key
// derivation is not timed.
const Wallet& TheWallet() {
    static const Wallet wallet;
    return wallet;
}

Transaction Unsigned() {
    const Wallet& wallet = TheWallet();
    Transaction tx;
    for (size_t i = 0; i < kInputs; ++i) {
        Input input;
        // The hash alone makes each outpoint distinct; input 4 spends hash 04…04, index 1.
        input.previous.hash.fill(static_cast<uint8_t>(i));
        input.previous.index = static_cast<uint32_t>(i % 3);
        tx.inputs.push_back(input);
    }
    tx.outputs = {{1'000'000, Script::PayToWitness(0, Bytes(32, 0x77))},
                  {123'456, Script::PayToWitnessPublicKeyHash(wallet.publicKeys[0])}};
    return tx;
}

void BuildAndSign50Inputs(benchmark::State& state) {
    const Wallet& wallet = TheWallet();
    for (auto _ : state) {
        Transaction tx = Unsigned();
        for (uint32_t i = 0; i < kInputs; ++i) {
            Bytes endorsement;
            // Version 0 signature hashes leave witnesses out, so filling earlier inputs' witnesses
            // does not disturb later signatures.
            CreateEndorsement(endorsement, wallet.secrets[i], wallet.codes[i], tx, i, sighash::kAll,
                              ScriptVersion::WitnessV0, 100'000, {}, {});
            tx.inputs[i].witness = {std::move(endorsement), wallet.publicKeys[i]};
        }
        benchmark::DoNotOptimize(tx.VirtualSize());
        benchmark::DoNotOptimize(tx.Serialize());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kInputs));
}
BENCHMARK(BuildAndSign50Inputs)->Unit(benchmark::kMicrosecond);

void SignatureHashesOf50Inputs(benchmark::State& state) {
    const Wallet& wallet = TheWallet();
    // Built once, outside the loop, so only hashing is timed.
    const Transaction tx = Unsigned();
    for (auto _ : state) {
        for (uint32_t i = 0; i < kInputs; ++i) {
            benchmark::DoNotOptimize(WitnessV0SignatureHash(tx, i, wallet.codes[i], 100'000, sighash::kAll));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kInputs));
}
BENCHMARK(SignatureHashesOf50Inputs)->Unit(benchmark::kMicrosecond);

void EcdsaSignOnly(benchmark::State& state) {
    const Wallet& wallet = TheWallet();
    Hash32 hash{};
    hash.fill(0x5a);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SignCompact(hash, wallet.secrets[0]));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(EcdsaSignOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
