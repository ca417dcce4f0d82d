/*
 * Builds random alphanumeric ids. The first call on a thread seeds that thread's generator, and
 * UniformIndex then picks the characters one by one, so concurrent callers share no generator
 * state and need no lock.
 */
#include "core/orders/OrderId.h"

#include "core/private/crypto/Crypto.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace velkor::core::orders {

namespace {
constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr uint64_t kSymbols = 62;

std::mt19937_64 MakeGenerator() {
    std::vector<uint32_t> entropy(4096);
    velkor::core::crypto::RandomBytes(entropy.size() * sizeof(uint32_t), entropy.data());
    std::seed_seq seed(entropy.begin(), entropy.end());
    return std::mt19937_64(seed);
}

// Multiply-and-take-high-half with rejection of the few low halves that would bias the result.
uint64_t UniformIndex(std::mt19937_64& generator) {
    constexpr uint64_t kThreshold = (0 - kSymbols) % kSymbols;  // 2^64 mod 62 = 16
    while (true) {
        const unsigned __int128 product = static_cast<unsigned __int128>(generator()) * kSymbols;
        // A draw of 1 gives the product 62: the low half 62 passes and the high half 0 picks '0'.
        // A draw of 0 gives a low half of 0, below 16, and is repeated. The high half stays within
        // 0 to 61, so it cannot reach the terminating NUL.
        if (static_cast<uint64_t>(product) >= kThreshold) {
            return static_cast<uint64_t>(product >> 64);
        }
    }
}
}  // namespace

std::string GenerateOrderId(size_t length) {
    thread_local std::mt19937_64 generator = MakeGenerator();
    std::string id(length, '0');
    for (char& c : id) {
        c = kAlphabet[UniformIndex(generator)];
    }
    return id;
}

}  // namespace velkor::core::orders
