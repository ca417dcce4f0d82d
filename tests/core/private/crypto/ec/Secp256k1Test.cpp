/*
 * Checks the secp256k1 code against independent arithmetic: point multiplication against
 * libsecp256k1, scalar arithmetic against OpenSSL's BIGNUM, and reductions and conversions against
 * fixed values. Both reference libraries read big-endian bytes while Scalar is little-endian, so
 * values pass through Reversed on their way from one side to the other. Expected failures are
 * compared by the message that ErrorOf returns.
 */
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/BigInt.h"
#include "core/private/crypto/ec/Secp256k1.h"
#include "core/private/crypto/ec/Secp256k1Scalar.h"

#include "ErrorText.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <secp256k1.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace velkor::test::secp256k1_test {

using namespace velkor::core::crypto::ec::secp256k1;
// Both curves have a ReduceScalar over 32 bytes: calls name their curve.
namespace secp256k1_ops = velkor::core::crypto::ec::secp256k1;

namespace {

// The generator in compressed form: prefix 02 for an even y, then the 32 bytes of x, 66 hex digits
// in all.
const std::string kGeneratorHex = "0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798";
// The group order n, big-endian. It is the smallest positive number that reduces to zero, hence
// its use as an edge case below.
const std::string kOrderHex = "fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141";

// Takes 64 hex digits, the first pair going to out[0]; text after the 64th digit is ignored.
std::array<uint8_t, 32> BigEndianBytes(const std::string& hex) {
    std::array<uint8_t, 32> out{};
    for (size_t i = 0; i < 32; ++i) {
        out[i] = static_cast<uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    }
    return out;
}

// The array comes in by value, so the caller's copy keeps its order. Reversal undoes itself, so
// the same helper serves both directions.
Scalar Reversed(std::array<uint8_t, 32> bytes) {
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// The compressed point of a big-endian scalar by the library used for signatures.
Point LibraryPoint(const std::array<uint8_t, 32>& bigEndian) {
    secp256k1_context* ctx = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
    secp256k1_pubkey key;
    // The library accepts only 1 to n - 1 and returns 0 for anything else, so callers must pass a
    // scalar that is already reduced and not zero.
    EXPECT_EQ(secp256k1_ec_pubkey_create(ctx, &key, bigEndian.data()), 1);
    Point out{};
    // The size is read as well as written: on entry it must tell the room in the buffer, at least
    // 33 bytes for a compressed key.
    size_t size = out.size();
    secp256k1_ec_pubkey_serialize(ctx, out.data(), &size, &key, SECP256K1_EC_COMPRESSED);
    secp256k1_context_destroy(ctx);
    return out;
}

using BnPtr = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

BnPtr Bn(const std::array<uint8_t, 32>& bigEndian) {
    return BnPtr(BN_bin2bn(bigEndian.data(), 32, nullptr), BN_free);
}

// Pads with leading zeros to 32 bytes. Without the padding a result below 2^248 would come out
// shorter and could not be compared with the fixed-length ToBytes of a scalar.
std::array<uint8_t, 32> BnBytes(const BIGNUM* n) {
    std::array<uint8_t, 32> out{};
    BN_bn2binpad(n, out.data(), 32);
    return out;
}

}  // namespace

TEST(Secp256k1, MultiplyReadsLittleEndianScalars) {
    Scalar one{};
    // Byte 0 is the least significant one, so this is the number 1, and one times the generator is
    // the generator itself.
    one[0] = 1;
    EXPECT_EQ(PointToHex(Secp256k1Helper::Multiply(one), false), kGeneratorHex);
    // Zero and n both lead to the point at infinity, which has no x to put into a compressed
    // point, so an error is expected instead of a result.
    EXPECT_EQ(ErrorOf([] { Secp256k1Helper::Multiply(Scalar{}); }), "point is at infinity");
    EXPECT_EQ(ErrorOf([] { Secp256k1Helper::Multiply(Reversed(BigEndianBytes(kOrderHex))); }),
              "point is at infinity");

    Scalar high{};
    high[31] = 1;  // 2^248 read little-endian
    std::array<uint8_t, 32> bigEndian{};
    bigEndian[0] = 1;
    EXPECT_EQ(Secp256k1Helper::Multiply(high), LibraryPoint(bigEndian));

    for (int i = 0; i < 20; ++i) {
        const Scalar random = GenerateRandomScalar();
        EXPECT_EQ(Secp256k1Helper::Multiply(random), LibraryPoint(Reversed(random)));
    }
}

TEST(Secp256k1, ReduceScalar) {
    const auto order = BigEndianBytes(kOrderHex);
    // n modulo n is zero, which is reported as an error and not returned as a scalar. The flag
    // tells the byte order of the input, true for big-endian; the result is little-endian either
    // way.
    EXPECT_EQ(ErrorOf([&] { secp256k1_ops::ReduceScalar(order, true); }), "scalar is zero");
    EXPECT_EQ(ErrorOf([&] { secp256k1_ops::ReduceScalar(Reversed(order), false); }), "scalar is zero");
    auto orderPlusOne = order;
    // The last byte goes from 0x41 to 0x42, so no carry into the next byte is needed.
    orderPlusOne[31] += 1;
    Scalar one{};
    one[0] = 1;
    EXPECT_EQ(secp256k1_ops::ReduceScalar(orderPlusOne, true), one);
    EXPECT_EQ(secp256k1_ops::ReduceScalar(Reversed(orderPlusOne), false), one);
    std::array<uint8_t, 32> ones;
    ones.fill(0xFF);
    // 2^256 - 1 reduces to 2^256 - 1 - n.
    EXPECT_EQ(secp256k1_ops::ReduceScalar(ones, true),
              Reversed(BigEndianBytes("000000000000000000000000000000014551231950b75fc4402da1732fc9bebe")));
}

TEST(Secp256k1, PointConversions) {
    // 68 digits are 34 bytes, one more than a point holds. The 64 digits of the next case are 32
    // bytes: they are accepted, fill indices 0 to 31 and leave the last byte zero.
    EXPECT_EQ(ErrorOf([] { PointFromHex(std::string(68, 'a'), false); }), "invalid data size");
    const Point fromShort = PointFromHex(std::string(64, 'a'), false);
    EXPECT_EQ(fromShort[31], 0xaa);
    EXPECT_EQ(fromShort[32], 0x00);
    const Point g = PointFromHex(kGeneratorHex, false);
    EXPECT_EQ(PointFromHex(PointToHex(g, true), true), g);
    EXPECT_EQ(ToPoint(ToPoint(g, true), true), g);
    EXPECT_EQ(PointFromBytes({0x02, 0x79}, true)[0], 0x79);
    EXPECT_FALSE(PointsDiffer(g, g));
    EXPECT_TRUE(PointsDiffer(g, ToPoint(g, true)));

    const UncompressedPoint full = DecompressPoint(g);
    EXPECT_EQ(full[0], 0x04);
    EXPECT_TRUE(std::equal(g.begin() + 1, g.end(), full.begin() + 1));
    // y is stored big-endian after the 04 prefix and x, so index 64 is its lowest byte and bit 0
    // its parity.
    EXPECT_EQ(full[64] & 1, 0);  // prefix 02: even y

    // x = 0 would need y^2 = 7, which has no root modulo p: no such point exists.
    Point notOnCurve{};
    notOnCurve[0] = 0x02;
    secp256k1_context* ctx = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
    secp256k1_pubkey key;
    // Lets the other library confirm that the point is invalid, so that the error expected next is
    // the right answer.
    ASSERT_EQ(secp256k1_ec_pubkey_parse(ctx, &key, notOnCurve.data(), 33), 0);
    secp256k1_context_destroy(ctx);
    EXPECT_EQ(ErrorOf([&] { DecompressPoint(notOnCurve); }), "EC_POINT_hex2point failed");
    // An encoding starting with 00 means infinity only as a single byte; 33 zero bytes are
    // rejected.
    EXPECT_EQ(ErrorOf([] { DecompressPoint(Point{}); }), "EC_POINT_hex2point failed");

    const Scalar s = GenerateRandomScalar();
    EXPECT_EQ(ScalarToBytes(s, true).front(), s.back());
}

TEST(Secp256k1, ConstantTimeScalarsMatchBigNumbers) {
    const auto order = BigEndianBytes(kOrderHex);
    const BnPtr n = Bn(order);
    BN_CTX* ctx = BN_CTX_new();
    for (int i = 0; i < 200; ++i) {
        // FromBytes reads big-endian bytes, hence the reversal of the little-endian random scalar.
        const auto a = Reversed(GenerateRandomScalar());
        const auto b = Reversed(GenerateRandomScalar());
        bool valid = false;
        const Secp256k1Scalar sa = Secp256k1Scalar::FromBytes(a.data(), valid);
        ASSERT_TRUE(valid);
        const Secp256k1Scalar sb = Secp256k1Scalar::FromBytes(b.data(), valid);
        ASSERT_TRUE(valid);
        const BnPtr ba = Bn(a), bb = Bn(b);
        BnPtr r(BN_new(), BN_free);

        BN_mod_mul(r.get(), ba.get(), bb.get(), n.get(), ctx);
        EXPECT_EQ((sa * sb).ToBytes(), BnBytes(r.get()));
        BN_mod_add(r.get(), ba.get(), bb.get(), n.get(), ctx);
        EXPECT_EQ((sa + sb).ToBytes(), BnBytes(r.get()));
        BN_mod_sub(r.get(), ba.get(), bb.get(), n.get(), ctx);
        EXPECT_EQ((sa - sb).ToBytes(), BnBytes(r.get()));
        BN_mod_inverse(r.get(), ba.get(), n.get(), ctx);
        EXPECT_EQ(sa.Inverse().ToBytes(), BnBytes(r.get()));
        BN_mod_sub(r.get(), n.get(), ba.get(), n.get(), ctx);
        EXPECT_EQ(sa.Negate().ToBytes(), BnBytes(r.get()));

        // Above half the order exactly when the negation is below it.
        EXPECT_NE(sa.HighMask(), sa.Negate().HighMask());
        // Masks are all ones or all zeros, not 1 or 0, so that they can select between values
        // without a branch.
        EXPECT_EQ(sa.EqualMask(sa), ~uint64_t{0});
        EXPECT_EQ(sa.EqualMask(sb), 0u);
    }
    BN_CTX_free(ctx);

    // Starts as true so that the check below proves that FromBytes clears it for n, the first
    // value out of range.
    bool valid = true;
    EXPECT_TRUE(Secp256k1Scalar::FromBytes(order.data(), valid).IsZero());
    EXPECT_FALSE(valid);
    auto orderMinusOne = order;
    orderMinusOne[31] -= 1;
    // n - 1 stands for -1: adding 1 wraps round to zero. As the largest scalar it is also high,
    // while 1 is low.
    const Secp256k1Scalar minusOne = Secp256k1Scalar::FromBytes(orderMinusOne.data(), valid);
    EXPECT_TRUE(valid);
    EXPECT_TRUE((minusOne + Secp256k1Scalar::FromUint(1)).IsZero());
    EXPECT_EQ(minusOne.HighMask(), ~uint64_t{0});
    EXPECT_EQ(Secp256k1Scalar::FromUint(1).HighMask(), 0u);
}

TEST(Secp256k1, BigIntBytesAndRemainders) {
    velkor::core::crypto::bignum::BigInt zero;
    EXPECT_TRUE(zero.IsZero());
    EXPECT_TRUE(zero.ToBytes(EndianType::BigEndian).empty());

    // 2^256 - 1 modulo n is 2^256 - 1 - n; minimal length, both byte orders.
    velkor::core::crypto::bignum::BigInt value;
    std::array<uint8_t, 32> ones;
    ones.fill(0xFF);
    value.FromBytes(ones.data(), ones.size());
    value.Mod(GroupOrder());
    const auto big = value.ToBytes(EndianType::BigEndian);
    // The leading zero bytes are dropped: what is left is 0x01 and 16 more bytes. Asserted, since
    // front() and back() need a byte to read.
    ASSERT_EQ(big.size(), 17u);
    EXPECT_EQ(big.front(), 0x01);
    EXPECT_EQ(big.back(), 0xbe);
    const auto little = value.ToBytes(EndianType::LittleEndian);
    EXPECT_TRUE(std::equal(big.rbegin(), big.rend(), little.begin()));

    // The same number whichever byte order it travels in.
    const boost::multiprecision::uint256_t number("0x0102030405");
    const velkor::core::crypto::bignum::BigInt fromBig(number, true);
    const velkor::core::crypto::bignum::BigInt fromLittle(number, false);
    EXPECT_EQ(fromBig.ToBytes(EndianType::BigEndian), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(fromLittle.ToBytes(EndianType::BigEndian), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    const auto order = BigEndianBytes(kOrderHex);
    // The order starts with 0xff, so its minimal form already has the full 32 bytes.
    EXPECT_EQ(GroupOrder().ToBytes(EndianType::BigEndian), std::vector<uint8_t>(order.begin(), order.end()));
}
}  // namespace velkor::test::secp256k1_test
