/*
 * Tests adaptor signatures on secp256k1: a signature encrypted to a point, which the holder of
 * that point's scalar can complete into an ordinary ECDSA signature, and whose completion reveals
 * the scalar to a holder of the adaptor. The fixture supplies random keys and a message, and the
 * tests run encrypt, verify, decrypt and recover, changing inputs between the steps. Completed
 * signatures are checked by calling libsecp256k1 directly. Failures take three forms: a false
 * result, an empty optional, or a std::runtime_error with a fixed text.
 */
#include "core/private/crypto/ec/AdaptorSignature.h"
#include "core/private/crypto/ec/Secp256k1.h"

#include "core/private/crypto/Crypto.h"

#include "ErrorText.h"

#include <gtest/gtest.h>
#include <secp256k1.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velkor::test::adaptor_signature_test {

using namespace velkor::core::crypto::ec::secp256k1;

namespace {

// Owns the library context from SetUp to TearDown. Keys and message can be replaced in between
// through NewKeys, so a test can run several independent rounds on one context.
class AdaptorSignatures : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
        NewKeys();
    }
    // Derives both points from the scalars drawn just before them. The pairs must change together,
    // or adaptors made with signingKey_ would no longer verify under publicKey_.
    void NewKeys() {
        signingKey_ = GenerateRandomScalar();
        publicKey_ = Secp256k1Helper::Multiply(signingKey_);
        decryptionKey_ = GenerateRandomScalar();
        encryptionKey_ = Secp256k1Helper::Multiply(decryptionKey_);
        velkor::core::crypto::RandomBytes(message_.size(), message_.data());
    }
    void TearDown() override { secp256k1_context_destroy(ctx_); }

    // Checks a signature with the library's own ECDSA verification.
    bool LibraryVerifies(const secp256k1_ecdsa_signature& sig, const Message& message,
                         const Point& key) const {
        secp256k1_pubkey pub;
        // The library verifies against its own parsed key form, so the compressed bytes are parsed
        // first; a key that does not parse counts as a failed verification.
        if (secp256k1_ec_pubkey_parse(ctx_, &pub, key.data(), key.size()) != 1) {
            return false;
        }
        // secp256k1_ecdsa_verify accepts low-s signatures only, so a true result also shows that
        // the completed signature is normalized.
        return secp256k1_ecdsa_verify(ctx_, &sig, message.data(), &pub) == 1;
    }

    // false or the parse error, never true.
    template <typename F>
    void ExpectRejected(F&& verify, const std::string& what) {
        // A changed byte in a compressed key can give another valid point, which reaches
        // verification and yields false, or an x with no point on the curve, which throws while
        // parsing. Both count as rejection; an exception of another type is not caught here and
        // fails the test.
        try {
            EXPECT_FALSE(verify()) << what;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "secp256k1_ec_pubkey_parse error") << what;
        }
    }

    secp256k1_context* ctx_ = nullptr;
    Scalar signingKey_{};
    Point publicKey_{};
    // The secret that AdaptorDecrypt needs and that AdaptorRecover must give back.
    Scalar decryptionKey_{};
    Point encryptionKey_{};
    Message message_{};
};

}  // namespace

TEST_F(AdaptorSignatures, RoundTripRevealsTheDecryptionKey) {
    for (int i = 0; i < 10; ++i) {
        NewKeys();
        const AdaptorSignature adaptor = AdaptorEncrypt(signingKey_, encryptionKey_, message_);
        ASSERT_TRUE(AdaptorVerify(publicKey_, encryptionKey_, message_, adaptor));

        const secp256k1_ecdsa_signature sig = AdaptorDecrypt(adaptor, decryptionKey_);
        EXPECT_TRUE(LibraryVerifies(sig, message_, publicKey_));
        EXPECT_FALSE(LibraryVerifies(sig, message_, encryptionKey_));

        const auto recovered = AdaptorRecover(encryptionKey_, adaptor, sig);
        ASSERT_TRUE(recovered.has_value());
        EXPECT_EQ(*recovered, decryptionKey_);

        // The high-s twin of the signature (as a peer might publish it) gives the same key.
        unsigned char compact[64];
        // The compact form is r in bytes 0 to 31 followed by s in bytes 32 to 63, so the copies
        // below replace s and leave r alone.
        secp256k1_ecdsa_signature_serialize_compact(ctx_, compact, &sig);
        secp256k1_ecdsa_signature normalized;
        EXPECT_EQ(secp256k1_ecdsa_signature_normalize(ctx_, &normalized, &sig), 0);  // already low s
        // Negate s by hand: n - s.
        unsigned char s[32];
        std::copy(compact + 32, compact + 64, s);
        ASSERT_EQ(secp256k1_ec_seckey_negate(ctx_, s), 1);
        std::copy(s, s + 32, compact + 32);
        secp256k1_ecdsa_signature negated;
        // Compact parsing checks that r and s are below the group order but accepts a high s, so
        // the negated value survives into the signature object.
        ASSERT_EQ(secp256k1_ecdsa_signature_parse_compact(ctx_, &negated, compact), 1);
        const auto fromHighS = AdaptorRecover(encryptionKey_, adaptor, negated);
        ASSERT_TRUE(fromHighS.has_value());
        EXPECT_EQ(*fromHighS, decryptionKey_);

        // A signature from another adaptor signature gives nothing.
        const AdaptorSignature other = AdaptorEncrypt(signingKey_, encryptionKey_, message_);
        // The inputs equal those of the first adaptor, so the empty result depends on
        // AdaptorEncrypt having used a different nonce this time.
        EXPECT_FALSE(AdaptorRecover(encryptionKey_, other, sig).has_value());
        // Nor does the right signature against another encryption key.
        EXPECT_FALSE(AdaptorRecover(publicKey_, adaptor, sig).has_value());
    }
}

TEST_F(AdaptorSignatures, AnyChangedByteFailsVerification) {
    const AdaptorSignature adaptor = AdaptorEncrypt(signingKey_, encryptionKey_, message_);
    ASSERT_TRUE(AdaptorVerify(publicKey_, encryptionKey_, message_, adaptor));
    for (size_t i = 0; i < adaptor.size(); ++i) {
        AdaptorSignature changed = adaptor;
        changed[i] ^= 0x01;
        EXPECT_FALSE(AdaptorVerify(publicKey_, encryptionKey_, message_, changed)) << "signature byte " << i;
    }
    for (size_t i = 0; i < message_.size(); ++i) {
        Message changed = message_;
        changed[i] ^= 0x80;
        EXPECT_FALSE(AdaptorVerify(publicKey_, encryptionKey_, changed, adaptor)) << "message byte " << i;
    }
    for (size_t i = 0; i < publicKey_.size(); ++i) {
        Point changedPub = publicKey_;
        // At byte 0 this turns the prefix 0x02 into 0x03 or back: the same x with the opposite y.
        // That still parses, so verification itself must refuse the negated key.
        changedPub[i] ^= 0x01;
        ExpectRejected([&] { return AdaptorVerify(changedPub, encryptionKey_, message_, adaptor); },
                       "public key byte " + std::to_string(i));
        Point changedEnc = encryptionKey_;
        changedEnc[i] ^= 0x01;
        ExpectRejected([&] { return AdaptorVerify(publicKey_, changedEnc, message_, adaptor); },
                       "encryption key byte " + std::to_string(i));
    }
    // Swapped roles of the two keys.
    EXPECT_FALSE(AdaptorVerify(encryptionKey_, publicKey_, message_, adaptor));
    // An all-zero adaptor gives false here, whereas AdaptorDecrypt throws on the same input.
    EXPECT_FALSE(AdaptorVerify(publicKey_, encryptionKey_, message_, AdaptorSignature{}));
}

TEST_F(AdaptorSignatures, MalformedInputsThrowTheirTexts) {
    const AdaptorSignature adaptor = AdaptorEncrypt(signingKey_, encryptionKey_, message_);
    EXPECT_EQ(ErrorOf([&] { AdaptorVerify(Point{}, encryptionKey_, message_, adaptor); }),
              "secp256k1_ec_pubkey_parse error");
    EXPECT_EQ(ErrorOf([&] { AdaptorVerify(publicKey_, Point{}, message_, adaptor); }),
              "secp256k1_ec_pubkey_parse error");
    EXPECT_EQ(ErrorOf([&] { AdaptorEncrypt(signingKey_, Point{}, message_); }),
              "secp256k1_ec_pubkey_parse error");
    EXPECT_EQ(ErrorOf([&] { AdaptorEncrypt(Scalar{}, encryptionKey_, message_); }),
              "secp256k1_ecdsa_adaptor_encrypt error");
    // 32 bytes of 0xFF exceed the group order n. Together with the zero scalar above, this tries
    // both sides of the valid range 1 to n - 1.
    Scalar overflow;
    overflow.fill(0xFF);
    EXPECT_EQ(ErrorOf([&] { AdaptorEncrypt(overflow, encryptionKey_, message_); }),
              "secp256k1_ecdsa_adaptor_encrypt error");
    EXPECT_EQ(ErrorOf([&] { AdaptorDecrypt(adaptor, Scalar{}); }), "secp256k1_ecdsa_adaptor_decrypt error");
    EXPECT_EQ(ErrorOf([&] { AdaptorDecrypt(AdaptorSignature{}, decryptionKey_); }),
              "secp256k1_ecdsa_adaptor_decrypt error");
    const secp256k1_ecdsa_signature sig = AdaptorDecrypt(adaptor, decryptionKey_);
    EXPECT_EQ(ErrorOf([&] { AdaptorRecover(Point{}, adaptor, sig); }), "secp256k1_ec_pubkey_parse error");

    // Decrypting with the wrong key yields a signature that does not verify.
    const secp256k1_ecdsa_signature wrong = AdaptorDecrypt(adaptor, GenerateRandomScalar());
    // No exception is expected from the wrong key: a valid scalar still completes the signature,
    // and it takes the ECDSA check to tell that the result is useless.
    EXPECT_FALSE(LibraryVerifies(wrong, message_, publicKey_));
}

// For noise, AdaptorVerify and AdaptorRecover must report failure without throwing, while
// AdaptorDecrypt may either throw its fixed text or return a signature that fails the library
// check.
TEST_F(AdaptorSignatures, RandomBytesAreRefusedCleanly) {
    const secp256k1_ecdsa_signature sig =
        AdaptorDecrypt(AdaptorEncrypt(signingKey_, encryptionKey_, message_), decryptionKey_);
    // Counts the noise that decrypts. The 100 even rounds get a valid prefix, and about half of
    // all x values lie on the curve, so roughly 50 of the 200 rounds are expected here, far from
    // both bounds checked at the end.
    int decrypted = 0;
    for (int i = 0; i < 200; ++i) {
        AdaptorSignature noise{};
        velkor::core::crypto::RandomBytes(noise.size(), noise.data());
        if (i % 2 == 0) {
            noise[0] = 0x02;  // let R parse about half the time
        }
        EXPECT_FALSE(AdaptorVerify(publicKey_, encryptionKey_, message_, noise));
        EXPECT_FALSE(AdaptorRecover(encryptionKey_, noise, sig).has_value());
        try {
            const secp256k1_ecdsa_signature decryptedSig = AdaptorDecrypt(noise, decryptionKey_);
            ++decrypted;
            EXPECT_FALSE(LibraryVerifies(decryptedSig, message_, publicKey_));
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "secp256k1_ecdsa_adaptor_decrypt error");
        }
    }
    // Both outcomes occurred: a parsable R decrypts (to a signature that does not verify).
    EXPECT_GT(decrypted, 0);
    EXPECT_LT(decrypted, 200);
}
}  // namespace velkor::test::adaptor_signature_test
