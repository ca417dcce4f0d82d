/*
 * Checks the ed25519 helpers that work on 32-byte keys: conversion to and from bytes and hex in
 * either byte order, scalar reduction and addition, and point derivation and addition. Keys are
 * little-endian, so the reversed flag serves big-endian input and output. Fixed cases cover the
 * values around the group order, then random keys are compared with libsodium as the reference.
 * Refused input throws, and ErrorOf turns the exception into its text for comparison.
 */
#include "core/private/crypto/ec/Ed25519.h"

#include "ErrorText.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velkor::test::ed25519_test {

using namespace velkor::core::crypto::ed25519;
// Both curves have a ReduceScalar over 32 bytes: calls name their curve.
namespace ed25519_ops = velkor::core::crypto::ed25519;
using velkor::core::crypto::BytesToHex;

namespace {

// The group order l, least significant byte first: the final 10 is the top byte and puts the value
// just above 2^252.
const std::string kLHex = "edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010";
// The neutral point (0, 1), encoded as y = 1 with a clear sign bit.
const std::string kIdentityHex = "0100000000000000000000000000000000000000000000000000000000000000";

}  // namespace

TEST(Ed25519Keys, BytesAndHexConversions) {
    struct Case {
        std::vector<uint8_t> input;
        bool reversed;
        std::string expected;
    };
    // Short input is filled with zeros at the end, after any reversal: 01 02 reversed becomes 02
    // 01 followed by 30 zero bytes.
    const Case cases[] = {
        {{}, false, std::string(64, '0')},
        {{0x01, 0x02}, false, "0102" + std::string(60, '0')},
        {{0x01, 0x02}, true, "0201" + std::string(60, '0')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyToHex(KeyFromBytes(c.input, c.reversed), false), c.expected);
    }
    EXPECT_EQ(ErrorOf([] { KeyFromBytes(std::vector<uint8_t>(33, 1), false); }), "invalid data size");
    EXPECT_EQ(ErrorOf([] { KeyFromHex(std::string(66, 'a'), false); }), "invalid data size");
    EXPECT_EQ(ErrorOf([] { ReduceScalarFromBytes(std::vector<uint8_t>(33, 1), false); }),
              "invalid data size");

    Key key{};
    for (size_t i = 0; i < key.size(); ++i) {
        // Gives distinct bytes from 1 to 218 without wrapping, so a mistake in byte order cannot
        // go unnoticed.
        key[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    const std::string reversedHex = KeyToHex(key, true);
    EXPECT_EQ(reversedHex.substr(0, 2), "da");  // the last byte, 31 * 7 + 1 = 218
    EXPECT_EQ(KeyFromHex(reversedHex, true), key);
    EXPECT_EQ(KeyFromHex(KeyToHex(key, false), false), key);
    EXPECT_EQ(BytesToHex(key, true), reversedHex);
    EXPECT_EQ(ToKey(ToKey(key, true), true), key);
    const auto bytes = KeyToBytes(key, true);
    EXPECT_EQ(bytes.front(), key.back());
    EXPECT_EQ(KeyFromBytes(bytes, true), key);
    EXPECT_FALSE(KeysDiffer(key, key));
    Key other = key;
    other[31] ^= 1;
    EXPECT_TRUE(KeysDiffer(key, other));
}

TEST(Ed25519Keys, ArithmeticAndRefusals) {
    const Key l = KeyFromHex(kLHex, false);
    EXPECT_EQ(ed25519_ops::ReduceScalar(l, false), Key{});
    // l given in big-endian order is reduced after reversal.
    EXPECT_EQ(ed25519_ops::ReduceScalar(ToKey(l, true), true), Key{});
    EXPECT_EQ(ReduceScalarFromBytes(KeyToBytes(l, true), true), Key{});

    Key lMinusOne = l;
    // The lowest byte of l is 0xed, so subtracting 1 gives 0xec and needs no borrow.
    lMinusOne[0] -= 1;
    Key one{};
    one[0] = 1;
    EXPECT_EQ(AddScalars(lMinusOne, one), Key{});

    Key ones;
    // 2^256 - 1 is far above l; both calls must refuse an unreduced scalar instead of reducing it
    // silently.
    ones.fill(0xFF);
    EXPECT_EQ(ErrorOf([&] { AddScalars(ones, one); }), "add failed");
    EXPECT_EQ(ErrorOf([&] { ScalarToPoint(ones); }), "failed to convert scalar to point");
    EXPECT_EQ(KeyToHex(ScalarToPoint(Key{}), false), kIdentityHex);
    EXPECT_EQ(KeyToHex(ScalarToPoint(one), false),
              "5866666666666666666666666666666666666666666666666666666666666666");

    const Key point = ScalarToPoint(lMinusOne);
    EXPECT_EQ(AddPoints(point, KeyFromHex(kIdentityHex, false)), point);
    // (l - 1)B + B is the identity.
    EXPECT_EQ(KeyToHex(AddPoints(point, ScalarToPoint(one)), false), kIdentityHex);
    Key notAPoint{};
    // y = 2 has no matching x on the curve, so decoding this operand fails.
    notAPoint[0] = 2;
    EXPECT_EQ(ErrorOf([&] { AddPoints(point, notAPoint); }), "add failed");
}

TEST(Ed25519Keys, MatchOracleOnRandomKeys) {
    // sodium_init returns 1 when the library is already initialized, so just a negative value is
    // an error.
    ASSERT_GE(sodium_init(), 0);
    for (int i = 0; i < 50; ++i) {
        Key a, b;
        crypto_core_ed25519_scalar_random(a.data());
        crypto_core_ed25519_scalar_random(b.data());
        Key expected{};
        crypto_core_ed25519_scalar_add(expected.data(), a.data(), b.data());
        EXPECT_EQ(AddScalars(a, b), expected);
        Key pa{}, pb{};
        // The noclamp variant uses the scalar as it is. The clamping one would alter some of its
        // bits and give a different point from ScalarToPoint.
        ASSERT_EQ(crypto_scalarmult_ed25519_base_noclamp(pa.data(), a.data()), 0);
        ASSERT_EQ(crypto_scalarmult_ed25519_base_noclamp(pb.data(), b.data()), 0);
        EXPECT_EQ(ScalarToPoint(a), pa);
        ASSERT_EQ(crypto_core_ed25519_add(expected.data(), pa.data(), pb.data()), 0);
        EXPECT_EQ(AddPoints(pa, pb), expected);
    }
}
}  // namespace velkor::test::ed25519_test
