#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/AdaptorSignature.h"
#include "core/private/crypto/ec/CrossCurveProof.h"
#include "core/private/crypto/ec/Dleq.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Secp256k1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace velkor::test::cross_curve_proof_test {

using namespace velkor::core::crypto;

namespace {

struct Proven {
    std::vector<uint8_t> proof;
    std::vector<uint8_t> secret;
    ed25519::Key edPoint{};
    ec::secp256k1::Point secpPoint{};
};

Proven MakeProof() {
    Proven p;
    EXPECT_TRUE(dleq::Prove(p.proof, p.secret));
    EXPECT_EQ(p.proof.size(), static_cast<size_t>(ed25519_secp256k1_proof_size()));
    EXPECT_EQ(p.secret.size(), 32u);
    ed25519::Key key{};
    std::copy(p.secret.begin(), p.secret.end(), key.begin());
    p.edPoint = ed25519::ScalarToPoint(key);
    p.secpPoint = ec::secp256k1::Secp256k1Helper::Multiply(key);
    return p;
}

// Verify must refuse the proof and leave both outputs exactly as they were.
void ExpectRefused(const std::vector<uint8_t>& proof, const std::string& what) {
    ed25519::Key ed;
    ed.fill(0x5A);
    ec::secp256k1::Point secp;
    secp.fill(0xA5);
    const auto edBefore = ed;
    const auto secpBefore = secp;
    EXPECT_FALSE(dleq::Verify(proof, ed, secp)) << what;
    EXPECT_EQ(ed, edBefore) << what;
    EXPECT_EQ(secp, secpBefore) << what;
}

}  // namespace

TEST(CrossCurveProof, ProvesThePointsOfItsSecret) {
    for (int i = 0; i < 3; ++i) {
        const Proven p = MakeProof();
        // The secret is below 2^252, so it is the same valid scalar on both curves.
        EXPECT_EQ(p.secret[31] & 0xF0, 0);
        ed25519::Key ed{};
        ec::secp256k1::Point secp{};
        ASSERT_TRUE(dleq::Verify(p.proof, ed, secp));
        EXPECT_EQ(ed, p.edPoint);
        EXPECT_EQ(secp, p.secpPoint);
    }
}

TEST(CrossCurveProof, ChangedProofsAreRefusedAndOutputsUntouched) {
    const Proven p = MakeProof();
    const size_t size = p.proof.size();
    // Layout: 252 commitments of 65 bytes, the challenge, 252 rings of 128 bytes, two responses.
    const size_t commitments = 0, challenge = 252 * 65, rings = challenge + 32, responses = rings + 252 * 128;
    const size_t positions[] = {
        commitments,                  // first ed25519 commitment
        commitments + 31,             // its sign bit byte
        commitments + 32,             // first secp256k1 commitment prefix
        commitments + 64,             // its last byte
        commitments + 130 * 65 + 10,  // a middle commitment
        challenge - 1,                // last commitment's last byte
        challenge,                    // the challenge
        challenge + 31,               // its top byte
        rings,                        // ed25519 response of member 0
        rings + 32 + 5,               // ed25519 response of member 1
        rings + 64,                   // secp256k1 response of member 0
        rings + 127,                  // secp256k1 response of member 1, last byte
        rings + 200 * 128 + 77,       // a middle ring
        responses - 1,                // last ring's last byte
        responses,                    // ed25519 response of the key proof
        responses + 40,               // secp256k1 response of the key proof
        size - 1,                     // last byte
    };
    for (size_t pos : positions) {
        for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}}) {
            std::vector<uint8_t> changed = p.proof;
            changed[pos] ^= flip;
            ExpectRefused(changed, "byte " + std::to_string(pos));
        }
    }

    std::vector<uint8_t> truncated(p.proof.begin(), p.proof.end() - 1);
    ExpectRefused(truncated, "truncated");
    std::vector<uint8_t> extended = p.proof;
    extended.push_back(0);
    ExpectRefused(extended, "extended");
    ExpectRefused({}, "empty");
    ExpectRefused(std::vector<uint8_t>(size, 0), "zeros");
    std::vector<uint8_t> noise(size);
    velkor::core::crypto::RandomBytes(noise.size(), noise.data());
    ExpectRefused(noise, "random bytes");

    // A length other than the proof size is refused before the buffer is read at all.
    unsigned char out[65] = {};
    EXPECT_EQ(ed25519_secp256k1_verify(nullptr, size + 1, out), 0);
    EXPECT_EQ(ed25519_secp256k1_verify(nullptr, 0, out), 0);
}

TEST(CrossCurveProof, ProofsDoNotMixBetweenSecrets) {
    const Proven a = MakeProof();
    const Proven b = MakeProof();
    ed25519::Key ed{};
    ec::secp256k1::Point secp{};
    ASSERT_TRUE(dleq::Verify(a.proof, ed, secp));
    // A proof stands for its own secret only: its points are not those of another secret.
    EXPECT_NE(ed, b.edPoint);
    EXPECT_NE(secp, b.secpPoint);

    // Commitments of one proof with the rings and responses of the other.
    const size_t split = 252 * 65;
    std::vector<uint8_t> spliced = a.proof;
    std::copy_n(b.proof.begin(), split, spliced.begin());
    ExpectRefused(spliced, "spliced");
    // One bit's commitment pair exchanged for the other proof's.
    std::vector<uint8_t> oneBit = a.proof;
    std::copy(b.proof.begin() + 65 * 7, b.proof.begin() + 65 * 8, oneBit.begin() + 65 * 7);
    ExpectRefused(oneBit, "one commitment from another proof");
}

// The swaps rely on this chain: an adaptor signature encrypted to the proved secp256k1 point,
// once completed and published, gives back exactly the proved secret, whose ed25519 point is the
// one the proof bound (the Monero key share).
TEST(CrossCurveProof, CompletedAdaptorSignatureRevealsTheProvedKeyShare) {
    const Proven p = MakeProof();
    ed25519::Key edPoint{};
    ec::secp256k1::Point secpPoint{};
    ASSERT_TRUE(dleq::Verify(p.proof, edPoint, secpPoint));

    const ec::secp256k1::Scalar signingKey = ec::secp256k1::GenerateRandomScalar();
    const ec::secp256k1::Message message{0x42};
    const auto adaptor = ec::secp256k1::AdaptorEncrypt(signingKey, secpPoint, message);
    ASSERT_TRUE(ec::secp256k1::AdaptorVerify(ec::secp256k1::Secp256k1Helper::Multiply(signingKey), secpPoint,
                                             message, adaptor));
    ec::secp256k1::Scalar secret{};
    std::copy(p.secret.begin(), p.secret.end(), secret.begin());
    const auto completed = ec::secp256k1::AdaptorDecrypt(adaptor, secret);

    const auto recovered = ec::secp256k1::AdaptorRecover(secpPoint, adaptor, completed);
    ASSERT_TRUE(recovered.has_value());
    EXPECT_EQ(std::vector<uint8_t>(recovered->begin(), recovered->end()), p.secret);
    EXPECT_EQ(ed25519::ScalarToPoint(*recovered), edPoint);
}
}  // namespace velkor::test::cross_curve_proof_test
