/*
 * Adds, reduces and encodes keys by joining the scalar, point and table code. The scalar functions
 * widen their value to 64 bytes, hand it to ScReduce64 and wipe the wide copy, while the point
 * functions decode or multiply and then encode. Outputs are written last, so an output may be the
 * same array as an input.
 */
#include "core/private/crypto/ec/KeyArithmetic.h"

#include "core/private/crypto/ec/Ed25519Point.h"
#include "core/private/crypto/ec/Ed25519Scalar.h"
#include "core/private/crypto/ec/FixedBaseTable.h"

#include <openssl/crypto.h>

#include <cstring>

namespace velkor::core::monero::crypto {

bool ScalarAdd(const Bytes32& a, const Bytes32& b, Bytes32& out) {
    // Both checks run whatever the first says, so the time does not reveal which one failed.
    const bool valid = ScIsReduced(a.data()) & ScIsReduced(b.data());
    if (!valid) {
        return false;
    }
    // Two scalars below l sum to less than 2l, which the wide buffer holds with the carry, leaving
    // the upper bytes zero.
    uint8_t wide[64] = {};
    unsigned carry = 0;
    for (int i = 0; i < 32; ++i) {
        carry += static_cast<unsigned>(a[i]) + b[i];
        wide[i] = static_cast<uint8_t>(carry);
        carry >>= 8;
    }
    wide[32] = static_cast<uint8_t>(carry);
    const ScalarBytes sum = ScReduce64(wide);
    OPENSSL_cleanse(wide, sizeof(wide));
    if (!ScIsReduced(sum.data())) {
        return false;
    }
    out = sum;
    return true;
}

bool PointAdd(const Bytes32& a, const Bytes32& b, Bytes32& out) {
    const auto pa = GeDecodeVartime(a.data());
    // Both inputs are decoded before either result is tested, and a single failure leaves out
    // untouched.
    const auto pb = GeDecodeVartime(b.data());
    if (!pa || !pb) {
        return false;
    }
    out = GeEncode(GeAddPoints(*pa, *pb));
    return true;
}

bool ScalarReduce(Bytes32& s) {
    uint8_t wide[64] = {};
    std::memcpy(wide, s.data(), 32);
    s = ScReduce64(wide);
    OPENSSL_cleanse(wide, sizeof(wide));
    return true;
}

bool ScalarToPoint(const Bytes32& s, Bytes32& out) {
    // A scalar below l is also below 2^255, the bound Multiply needs for its last digit.
    if (!ScIsReduced(s.data())) {
        return false;
    }
    out = GeEncode(FixedBaseTable::Base().Multiply(s.data()));
    return true;
}

}  // namespace velkor::core::monero::crypto
