/*
 * Tests scalar arithmetic modulo the group order l, point decoding and addition, a fixed-base
 * table and the variable-time multi-scalar sum. ScalarToPoint, ScalarAdd and PointAdd return a
 * bool and write to an out parameter, which must keep its old value on refusal; ScalarReduce works
 * in place. Fixed inputs cover the edges around l and the decoding rules, then random inputs are
 * compared with libsodium as the oracle. The fixture initializes libsodium before each test.
 */
#include "core/private/crypto/ec/Ed25519Point.h"
#include "core/private/crypto/ec/Ed25519Scalar.h"
#include "core/private/crypto/ec/FixedBaseTable.h"
#include "core/private/crypto/ec/KeyArithmetic.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>
#include <string>
#include <vector>

namespace velkor::test::key_arithmetic_test {

using namespace velkor::core::monero::crypto;

namespace {

// Reads two hex digits per byte in text order, so the first pair becomes byte 0, the least
// significant. The text must hold 64 digits: a shorter one makes substr or stoul throw, and
// anything beyond is ignored.
Bytes32 FromHexLe(const std::string& hex) {
    Bytes32 out{};
    for (size_t i = 0; i < 32; ++i) {
        out[i] = static_cast<uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    }
    return out;
}

std::string ToHex(const Bytes32& b) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t x : b) {
        s += digits[x >> 4];
        s += digits[x & 15];
    }
    return s;
}

// l little-endian.
const Bytes32 kL = FromHexLe("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");

// libsodium draws from 1 to l - 1, so the result is already reduced and nonzero, and the functions
// that refuse unreduced scalars must accept it.
Bytes32 RandomScalar() {
    Bytes32 s;
    crypto_core_ed25519_scalar_random(s.data());
    return s;
}

class KeyArithmetic : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
    // uninitialized oracle.
    void SetUp() override { ASSERT_GE(sodium_init(), 0); }
};

}  // namespace

TEST_F(KeyArithmetic, FixedValues) {
    Bytes32 one{};
    one[0] = 1;
    Bytes32 out{};
    ASSERT_TRUE(ScalarToPoint(one, out));
    EXPECT_EQ(ToHex(out), "5866666666666666666666666666666666666666666666666666666666666666");

    ASSERT_TRUE(ScalarToPoint(Bytes32{}, out));
    EXPECT_EQ(ToHex(out), "0100000000000000000000000000000000000000000000000000000000000000");

    Bytes32 lMinusOne = kL;
    lMinusOne[0] -= 1;
    // The sum is exactly l, the smallest one that needs a reduction.
    ASSERT_TRUE(ScalarAdd(lMinusOne, one, out));
    EXPECT_EQ(out, Bytes32{});

    Bytes32 reduced = kL;
    ASSERT_TRUE(ScalarReduce(reduced));
    EXPECT_EQ(reduced, Bytes32{});

    // The largest 256-bit value reduces to the same result as the oracle gives.
    Bytes32 ones;
    ones.fill(0xFF);
    Bytes32 mine = ones;
    ASSERT_TRUE(ScalarReduce(mine));
    // The oracle reduces 64-byte values, so the 32 bytes go into the low half and the zeros above
    // leave the number unchanged.
    uint8_t wide[64] = {};
    std::memcpy(wide, ones.data(), 32);
    Bytes32 theirs{};
    crypto_core_ed25519_scalar_reduce(theirs.data(), wide);
    EXPECT_EQ(mine, theirs);
}

TEST_F(KeyArithmetic, WideReductionEdgesMatchOracle) {
    // 64-byte values at the edges of the limb folding: all ones, l - 1, l, 2l, l * 2^256 and
    // l * 2^256 - 1, single top bits.
    std::vector<std::array<uint8_t, 64>> inputs;
    std::array<uint8_t, 64> wide{};
    wide.fill(0xFF);
    inputs.push_back(wide);
    wide.fill(0);
    std::copy(kL.begin(), kL.end(), wide.begin());
    inputs.push_back(wide);
    wide[0] -= 1;
    inputs.push_back(wide);
    wide.fill(0);
    unsigned carry = 0;
    // Doubles l byte by byte with a carry. Byte 0 is 0xed: 2 * 237 = 474 = 0x1da, so 0xda is
    // stored and 1 is carried into the next byte.
    for (size_t i = 0; i < 32; ++i) {
        carry += 2u * kL[i];
        wide[i] = static_cast<uint8_t>(carry);
        carry >>= 8;
    }
    wide[32] = static_cast<uint8_t>(carry);
    inputs.push_back(wide);
    wide.fill(0);
    std::copy(kL.begin(), kL.end(), wide.begin() + 32);
    inputs.push_back(wide);
    // Subtracting 1 from l * 2^256 borrows through the 32 zero bytes at the bottom, which become
    // 0xFF, and takes 1 from byte 32, where l begins.
    for (int i = 0; i < 32; ++i) {
        wide[i] = 0xFF;
    }
    wide[32] -= 1;
    inputs.push_back(wide);
    // 0x80 in these bytes sets bits 255, 263, 383 and 511.
    for (int byte : {31, 32, 47, 63}) {
        wide.fill(0);
        wide[byte] = 0x80;
        inputs.push_back(wide);
    }
    for (const auto& input : inputs) {
        Bytes32 theirs{};
        crypto_core_ed25519_scalar_reduce(theirs.data(), input.data());
        EXPECT_EQ(ScReduce64(input.data()), theirs);
    }
}

TEST_F(KeyArithmetic, RefusesUnreducedScalarsAndWritesNothing) {
    Bytes32 ones;
    ones.fill(0xFF);
    Bytes32 one{};
    one[0] = 1;
    const Bytes32 sentinel = FromHexLe("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    // The value l is the smallest scalar that must be refused. All three calls share one output,
    // so the single comparison at the end catches a write by any of them.
    for (const Bytes32& bad : {ones, kL}) {
        Bytes32 out = sentinel;
        EXPECT_FALSE(ScalarToPoint(bad, out));
        EXPECT_FALSE(ScalarAdd(bad, one, out));
        EXPECT_FALSE(ScalarAdd(one, bad, out));
        EXPECT_EQ(out, sentinel);
    }
    Bytes32 lMinusOne = kL;
    lMinusOne[0] -= 1;
    // These two lines pin the boundary: l - 1 is the largest reduced scalar and l the first that
    // is not.
    EXPECT_TRUE(ScIsReduced(lMinusOne.data()));
    EXPECT_FALSE(ScIsReduced(kL.data()));
}

TEST_F(KeyArithmetic, PointDecodingRules) {
    Bytes32 base{};
    ASSERT_TRUE(
        ScalarToPoint(FromHexLe("0100000000000000000000000000000000000000000000000000000000000000"), base));
    const Bytes32 identity = FromHexLe("0100000000000000000000000000000000000000000000000000000000000000");
    Bytes32 out{};
    ASSERT_TRUE(PointAdd(base, identity, out));
    EXPECT_EQ(out, base);

    const Bytes32 sentinel = identity;
    const std::string refused[] = {
        // y = p: a non-canonical second encoding of y = 0.
        "edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
        // y = 1 has x = 0, which cannot carry the sign bit.
        "0100000000000000000000000000000000000000000000000000000000000080",
        // y = 2 has no x on the curve.
        "0200000000000000000000000000000000000000000000000000000000000000",
    };
    for (const auto& hex : refused) {
        // Refilled for each encoding, so a write while handling one cannot affect the check of the
        // next. The bad encoding is tried on both sides because each operand is decoded.
        out = sentinel;
        EXPECT_FALSE(PointAdd(FromHexLe(hex), base, out)) << hex;
        EXPECT_FALSE(PointAdd(base, FromHexLe(hex), out)) << hex;
        EXPECT_EQ(out, sentinel);
    }
}

TEST_F(KeyArithmetic, AgreesWithOracleOnRandomScalars) {
    for (int i = 0; i < 300; ++i) {
        const Bytes32 a = RandomScalar();
        const Bytes32 b = RandomScalar();

        Bytes32 mine{}, theirs{};
        ASSERT_TRUE(ScalarToPoint(a, mine));
        ASSERT_EQ(crypto_scalarmult_ed25519_base_noclamp(theirs.data(), a.data()), 0);
        EXPECT_EQ(mine, theirs);

        ASSERT_TRUE(ScalarAdd(a, b, mine));
        crypto_core_ed25519_scalar_add(theirs.data(), a.data(), b.data());
        EXPECT_EQ(mine, theirs);

        Bytes32 pa{}, pb{};
        ASSERT_TRUE(ScalarToPoint(a, pa));
        ASSERT_TRUE(ScalarToPoint(b, pb));
        ASSERT_TRUE(PointAdd(pa, pb, mine));
        ASSERT_EQ(crypto_core_ed25519_add(theirs.data(), pa.data(), pb.data()), 0);
        EXPECT_EQ(mine, theirs);

        // A zero addend leaves the plain product a * b, which the oracle can compute in one call.
        Bytes32 product = ScMulAdd(a, b, Bytes32{});
        crypto_core_ed25519_scalar_mul(theirs.data(), a.data(), b.data());
        EXPECT_EQ(product, theirs);

        EXPECT_EQ(ScNegate(a), [&] {
            Bytes32 n{};
            crypto_core_ed25519_scalar_negate(n.data(), a.data());
            return n;
        }());

        uint8_t wide[64];
        randombytes_buf(wide, sizeof(wide));
        crypto_core_ed25519_scalar_reduce(theirs.data(), wide);
        EXPECT_EQ(ScReduce64(wide), theirs);

        // Any 256-bit value is allowed here. As l is just above 2^252, about 15 of 16 such values
        // are really changed by the reduction.
        Bytes32 any;
        randombytes_buf(any.data(), any.size());
        Bytes32 reduced = any;
        ASSERT_TRUE(ScalarReduce(reduced));
        // wide still holds the 64 random bytes from the previous check; without clearing it, its
        // upper half would add to the value being reduced.
        std::memset(wide, 0, sizeof(wide));
        std::memcpy(wide, any.data(), 32);
        crypto_core_ed25519_scalar_reduce(theirs.data(), wide);
        EXPECT_EQ(reduced, theirs);
    }
}

TEST_F(KeyArithmetic, AgreesWithOracleOnRandomEncodings) {
    Bytes32 base{};
    Bytes32 one{};
    one[0] = 1;
    ASSERT_TRUE(ScalarToPoint(one, base));
    // With about half of the 400 strings decoding, the expected count is 200 with a standard
    // deviation of 10, so the bounds of 100 and 300 below are not reached by chance.
    int decoded = 0;
    for (int i = 0; i < 400; ++i) {
        Bytes32 r;
        randombytes_buf(r.data(), r.size());
        Bytes32 mine{}, theirs{};
        // Adding the valid base point turns PointAdd into a decoding test: the call can fail only
        // because of r.
        const bool ok = PointAdd(r, base, mine);
        const bool theirsOk = crypto_core_ed25519_add(theirs.data(), r.data(), base.data()) == 0;
        // Compares the verdicts before the results, and prints the encoding so that a mismatch on
        // random input can be reproduced.
        ASSERT_EQ(ok, theirsOk) << ToHex(r);
        if (ok) {
            ++decoded;
            EXPECT_EQ(mine, theirs);
        }
    }
    // About half of all 32-byte strings are points; both outcomes must have been exercised.
    EXPECT_GT(decoded, 100);
    EXPECT_LT(decoded, 300);
}

TEST_F(KeyArithmetic, OtherBasesAndMultiScalar) {
    // A second fixed base: 7B. Its table and the variable-time sum must agree with the oracle.
    Bytes32 seven{};
    seven[0] = 7;
    Bytes32 sevenB{};
    ASSERT_TRUE(ScalarToPoint(seven, sevenB));
    // The decoded point is dereferenced without a check because sevenB was just produced by
    // ScalarToPoint and so is a valid encoding. The table is built once and reused for the 20
    // scalars.
    const FixedBaseTable table(*GeDecodeVartime(sevenB.data()));
    for (int i = 0; i < 20; ++i) {
        const Bytes32 a = RandomScalar();
        const Bytes32 b = RandomScalar();
        const Bytes32 c = RandomScalar();
        Bytes32 expected{};
        ASSERT_EQ(crypto_scalarmult_ed25519_noclamp(expected.data(), a.data(), sevenB.data()), 0);
        EXPECT_EQ(GeEncode(table.Multiply(a.data())), expected);

        Bytes32 pb{}, pc{};
        ASSERT_TRUE(ScalarToPoint(RandomScalar(), pb));
        ASSERT_TRUE(ScalarToPoint(RandomScalar(), pc));
        // Scalars and points are paired by index, so the sum under test is a * 7B + b * pb + c *
        // pc.
        const std::array<uint8_t, 32> scalars[3] = {a, b, c};
        const GeExtended points[3] = {*GeDecodeVartime(sevenB.data()), *GeDecodeVartime(pb.data()),
                                      *GeDecodeVartime(pc.data())};
        // The oracle builds the same sum in steps. The term a * 7B is already in expected, so just
        // the other two products are computed before adding.
        Bytes32 tb{}, tc{}, sum{};
        ASSERT_EQ(crypto_scalarmult_ed25519_noclamp(tb.data(), b.data(), pb.data()), 0);
        ASSERT_EQ(crypto_scalarmult_ed25519_noclamp(tc.data(), c.data(), pc.data()), 0);
        ASSERT_EQ(crypto_core_ed25519_add(sum.data(), expected.data(), tb.data()), 0);
        ASSERT_EQ(crypto_core_ed25519_add(sum.data(), sum.data(), tc.data()), 0);
        EXPECT_EQ(GeEncode(GeMultiScalarMulVartime(scalars, points, 3)), sum);
    }
    // l * P is the identity for a point of the prime-order subgroup.
    EXPECT_TRUE(GeIsIdentityVartime(GeMultiScalarMulVartime(&kL, &GeBasePoint(), 1)));
}
}  // namespace velkor::test::key_arithmetic_test
