/*
 * Wraps an OpenSSL big number together with the scratch context that division needs. Values enter
 * through a 256-bit integer or big-endian bytes, are reduced in place by Mod, and leave through
 * ToBytes. Each failing library call becomes a runtime_error.
 */
#include "core/private/crypto/ec/BigInt.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace velkor::core::crypto::bignum {

BigInt::BigInt()
    : number_(nullptr, ec::CustomDelete<BIGNUM>{[](BIGNUM* n) { BN_clear_free(n); }}),
      context_(nullptr, ec::CustomDelete<BN_CTX>{[](BN_CTX* c) { BN_CTX_free(c); }}) {
    // Both owners already hold their deleters here, so if the context allocation throws, the
    // number is still cleared and freed.
    number_.reset(BN_new());
    if (!number_) {
        throw std::runtime_error("BN_new failed");
    }
    context_.reset(BN_CTX_new());
    if (!context_) {
        throw std::runtime_error("BN_CTX_new failed");
    }
}

BigInt::BigInt(const boost::multiprecision::uint256_t& value, bool bigEndian) : BigInt() {
    std::vector<uint8_t> bytes;
    boost::multiprecision::export_bits(value, std::back_inserter(bytes), 8, bigEndian);
    // Export and import must use the same order: 258 travels as 01 02 or 02 01 and stays 258.
    const BIGNUM* result = bigEndian
                               ? BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), number_.get())
                               : BN_lebin2bn(bytes.data(), static_cast<int>(bytes.size()), number_.get());
    if (result == nullptr) {
        throw std::runtime_error("BN_bin2bn failed");
    }
}

void BigInt::FromBytes(const uint8_t* data, size_t length) {
    if (BN_bin2bn(data, static_cast<int>(length), number_.get()) == nullptr) {
        throw std::runtime_error("BN_bin2bn failed");
    }
}

void BigInt::Mod(const BigInt& m) {
    // The null quotient is discarded and the remainder overwrites the dividend, so 17 modulo 5
    // leaves 2; a zero modulus throws.
    if (BN_div(nullptr, number_.get(), number_.get(), m.number_.get(), context_.get()) != 1) {
        throw std::runtime_error("BN_div failed");
    }
}

std::vector<uint8_t> BigInt::ToBytes(ec::secp256k1::EndianType order) const {
    // Leading zero bytes are dropped, so callers needing a fixed width must pad.
    std::vector<uint8_t> bytes(static_cast<size_t>(BN_num_bytes(number_.get())));
    BN_bn2bin(number_.get(), bytes.data());
    if (order == ec::secp256k1::EndianType::LittleEndian) {
        std::reverse(bytes.begin(), bytes.end());
    }
    return bytes;
}

bool BigInt::IsZero() const {
    return BN_is_zero(number_.get()) == 1;
}

}  // namespace velkor::core::crypto::bignum
