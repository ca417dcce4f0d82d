/*
 * Checks the hash, AES-CBC and random-byte helpers against known answers and edge cases. Hex and
 * Bytes convert between binary values and hex text, so expected values can stand as literals and a
 * failure prints readable text. The AES tests run a full cycle: encrypt, check the size or the
 * bytes, then decrypt with the same key and IV and compare with the plaintext. A refused AES call
 * shows as an empty optional.
 */
#include "core/private/crypto/Crypto.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <string>

namespace velkor::test::crypto_test {

using namespace velkor::core::crypto;

namespace {
std::string Hex(const void* data, size_t size) {
    // The explicit length matters: a digest may contain zero bytes, which would end a plain C
    // string early.
    return QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)).toHex().toStdString();
}
std::string Hex(const Digest& d) { return Hex(d.data(), d.size()); }
ByteVector Bytes(const std::string& hex) {
    const QByteArray raw = QByteArray::fromHex(QByteArray::fromStdString(hex));
    return ByteVector(raw.begin(), raw.end());
}
}  // namespace

TEST(Digests, PublishedVectors) {
    EXPECT_EQ(Hex(Keccak256(std::string())),
              "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470");
    EXPECT_EQ(Hex(Sha256(std::string("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // SHA3-256("") differs from the original Keccak padding used by Ethereum.
    EXPECT_NE(Hex(Keccak256(std::string())),
              "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a");
    const std::string text = "quorvex";
    EXPECT_EQ(Sha256(text), Sha256(ByteVector(text.begin(), text.end())));
    EXPECT_EQ(Keccak256(text), Keccak256(text.data(), text.size()));
    EXPECT_NE(Sha256(text), Keccak256(text));
}

TEST(Aes, NistCbcVectors) {
    // NIST SP 800-38A F.2.1 (AES-128) and F.2.5 (AES-256), CBC encryption; padding adds a block.
    const ByteVector iv = Bytes("000102030405060708090a0b0c0d0e0f");
    const ByteVector plain = Bytes(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    struct Case {
        int bits;
        const char* key;
        const char* cipher;
    } cases[] = {
        {128, "2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {256, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    for (const auto& c : cases) {
        const auto out = AesCbcEncrypt(c.bits, iv, Bytes(c.key), plain);
        ASSERT_TRUE(out.has_value()) << c.bits;
        // The plaintext fills two blocks, so the output is 32 + 16 = 48 bytes. The listed
        // ciphertexts hold just the first 32, hence the prefix comparison below; the padding block
        // is covered by the decryption.
        ASSERT_EQ(out->size(), plain.size() + 16);
        EXPECT_EQ(Hex(out->data(), plain.size()), c.cipher) << c.bits;
        EXPECT_EQ(AesCbcDecrypt(c.bits, iv, Bytes(c.key), *out), plain) << c.bits;
    }
}

TEST(Aes, SizesPaddingAndRefusals) {
    const ByteVector key(32, 7), iv(16, 9);
    for (size_t n : {0u, 15u, 16u, 17u}) {
        const ByteVector plain(n, 0x41);
        const auto out = AesCbcEncrypt(256, iv, key, plain);
        ASSERT_TRUE(out.has_value());
        // Padding is added even to a full block: 0 and 15 bytes give 16, while 16 and 17 give 32.
        EXPECT_EQ(out->size(), (n / 16 + 1) * 16);
        EXPECT_EQ(AesCbcDecrypt(256, iv, key, *out), plain);
    }
    EXPECT_FALSE(AesCbcEncrypt(256, ByteVector(15, 1), key, {1}).has_value());
    EXPECT_FALSE(AesCbcEncrypt(256, iv, ByteVector(31, 1), {1}).has_value());
    EXPECT_FALSE(AesCbcEncrypt(999, iv, ByteVector(24, 1), {1}).has_value());

    // Only the first 32 key bytes and the first 16 IV bytes count.
    ByteVector longKey = key;
    longKey.resize(40, 0xee);
    ByteVector longIv = iv;
    longIv.resize(20, 0xee);
    EXPECT_EQ(AesCbcEncrypt(256, longIv, longKey, {1, 2, 3}), AesCbcEncrypt(256, iv, key, {1, 2, 3}));

    const auto cipher = AesCbcEncrypt(256, iv, key, ByteVector(20, 3));
    ASSERT_TRUE(cipher.has_value());
    // 20 bytes are padded to 32, so dropping one leaves 31, which is not a whole number of blocks.
    ByteVector truncated(cipher->begin(), cipher->end() - 1);
    EXPECT_FALSE(AesCbcDecrypt(256, iv, key, truncated).has_value());
}

TEST(Random, FillsAndDiffers) {
    EXPECT_TRUE(RandomBytes(0).empty());
    // With a count of zero the null pointer must not be written to; the check is that the call
    // returns.
    RandomBytes(0, nullptr);
    const auto a = RandomBytes(32), b = RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_NE(a, ByteVector(32, 0));
}
}  // namespace velkor::test::crypto_test
