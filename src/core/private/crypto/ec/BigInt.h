#pragma once

// An owner of a library big number, used for reductions modulo the secp256k1 group order.
// Not for secret-dependent timing: these operations are variable time.

#include "core/private/crypto/ec/CustomDelete.h"
#include "core/private/crypto/ec/EndianType.h"

#include <openssl/bn.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velkor::core::crypto::bignum {

class BigInt {
public:
    // Zero. Throws "BN_new failed" or "BN_CTX_new failed".
    BigInt();
    // The integer's value, exported in big-endian (true) or little-endian (false) byte order and
    // read back in that order. Throws as above and "BN_bin2bn failed".
    BigInt(const boost::multiprecision::uint256_t& value, bool bigEndian);

    BigInt(const BigInt&) = delete;
    BigInt& operator=(const BigInt&) = delete;

    // Sets the number from `length` big-endian bytes. Throws "BN_bin2bn failed".
    void FromBytes(const uint8_t* data, size_t length);
    // The number becomes its remainder modulo m. Throws "BN_div failed".
    void Mod(const BigInt& m);
    // Minimal-length bytes, least significant first for little-endian; zero gives no bytes.
    std::vector<uint8_t> ToBytes(ec::secp256k1::EndianType order) const;
    bool IsZero() const;

    const BIGNUM* Get() const { return number_.get(); }

private:
    std::unique_ptr<BIGNUM, ec::CustomDelete<BIGNUM>> number_;
    std::unique_ptr<BN_CTX, ec::CustomDelete<BN_CTX>> context_;
};

}  // namespace velkor::core::crypto::bignum
