#pragma once

// The small layer under the Ethereum transaction code: byte values, numbers, secrets, the
// exception family, hexadecimal decoding and Keccak-256.

#include "core/ethereum/aleth/FixedHash.h"

#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <boost/throw_exception.hpp>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace dev {

using bytes = std::vector<uint8_t>;
using bigint = boost::multiprecision::cpp_int;
using uint256_t = boost::multiprecision::uint256_t;
using Address = FixedHash<20>;
using h256 = FixedHash<32>;
using Public = FixedHash<64>;

// 32 secret bytes, wiped when the holder goes.
class Secret {
public:
    Secret() = default;
    explicit Secret(const bytes& data);
    explicit Secret(const h256& data);
    Secret(const Secret& other) = default;
    Secret& operator=(const Secret& other) = default;
    ~Secret();

    const h256& Data() const { return data_; }
    bool IsZero() const { return data_.IsZero(); }

private:
    h256 data_;
};

// Base of the layer's errors; what() gives the diagnostic report with the attached information.
struct Exception : virtual std::exception, virtual boost::exception {
    const char* what() const noexcept override;
};
struct RLPException : virtual Exception {};
struct TransactionIsUnsigned : virtual Exception {};
struct InvalidAddress : virtual Exception {};
struct BadHexCharacter : virtual Exception {};

using errinfo_comment = boost::error_info<struct tag_comment, std::string>;
using errinfo_required = boost::error_info<struct tag_required, bigint>;
using errinfo_got = boost::error_info<struct tag_got, bigint>;

enum class WhenError { DontThrow = 0, Throw = 1 };

// The group order n of secp256k1.
extern const uint256_t kSecp256k1N;
// The value of a draft quantity that is not set yet: 2^256 - 1.
extern const uint256_t kUnset;

// Bytes of hexadecimal text; a leading "0x" is skipped and an odd length makes the first digit a
// byte of its own. A character that is no digit throws BadHexCharacter or gives an empty result.
bytes fromHex(const std::string& text, WhenError onError = WhenError::DontThrow);

// Lower-case hexadecimal of the bytes, no prefix.
std::string toHex(const bytes& data);

// Keccak-256 of the bytes (Ethereum's padding).
h256 sha3(const bytes& data);

// Big-endian bytes of a number without leading zero bytes (zero gives none).
bytes toCompactBigEndian(const bigint& value);

// The number read from big-endian bytes.
uint256_t fromBigEndian(const uint8_t* data, size_t size);

}  // namespace dev
