/*
 * Runs the adaptor signature and cross-curve proof code on four threads at once and counts the
 * threads that got a wrong answer. Each thread makes its own keys and proof, verifies them and
 * compares the results with directly computed values. The threads record a failure in the shared
 * atomic counter instead of asserting, and the main thread checks the counter after joining them.
 */
#include "core/private/crypto/ec/AdaptorSignature.h"
#include "core/private/crypto/ec/Dleq.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Secp256k1.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace velkor::test::concurrency_test {

using namespace velkor::core::crypto;
namespace sc = velkor::core::crypto::ec::secp256k1;

// Each test runs in a fresh process, so the shared tables and generators are first built here by
// several threads at once; every thread must still get the right answers.
TEST(CurveConcurrency, FirstUseFromManyThreads) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            const sc::Scalar signingKey = sc::GenerateRandomScalar();
            const sc::Scalar decryptionKey = sc::GenerateRandomScalar();
            const sc::Point encryptionKey = sc::Secp256k1Helper::Multiply(decryptionKey);
            const sc::Message message{1, 2, 3};
            const auto adaptor = sc::AdaptorEncrypt(signingKey, encryptionKey, message);
            // AdaptorRecover returns an optional, and an empty one compares unequal to the key, so
            // a failed recovery counts as a failure too.
            const bool adaptorOk =
                sc::AdaptorVerify(sc::Secp256k1Helper::Multiply(signingKey), encryptionKey, message,
                                  adaptor) &&
                sc::AdaptorRecover(encryptionKey, adaptor, sc::AdaptorDecrypt(adaptor, decryptionKey)) ==
                    decryptionKey;
            std::vector<uint8_t> proof, secret;
            ed25519::Key key{}, ed{};
            sc::Point secp{};
            const bool proved = dleq::Prove(proof, secret);
            std::copy(secret.begin(), secret.end(), key.begin());
            // The order matters: Verify fills ed and secp, and the comparisons to its right read
            // them.
            const bool proofOk = proved && dleq::Verify(proof, ed, secp) &&
                                 ed == ed25519::ScalarToPoint(key) &&
                                 secp == sc::Secp256k1Helper::Multiply(key);
            if (!adaptorOk || !proofOk) {
                ++failures;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}
}  // namespace velkor::test::concurrency_test
