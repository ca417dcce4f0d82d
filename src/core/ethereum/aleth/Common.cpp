/*
 * Converts between hex text, byte strings and big numbers, hashes bytes and wipes secrets when
 * they are destroyed. The conversions keep no state.
 */
#include "core/ethereum/aleth/Common.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/Crypto.h"

#include <boost/exception/diagnostic_information.hpp>
#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace dev {

const uint256_t kSecp256k1N(
    "0xfffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");
const uint256_t kUnset("0xffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff");

// Data of any length other than 32 leaves the secret all zero without an error; IsZero reveals it.
Secret::Secret(const bytes& data) : data_(data) {}

Secret::Secret(const h256& data) : data_(data) {}

// OPENSSL_cleanse is used because a plain memset before destruction may be optimized away. Each
// copy wipes only its own bytes.
Secret::~Secret() { OPENSSL_cleanse(data_.data(), data_.size()); }

const char* Exception::what() const noexcept {
    // The text belongs to the exception object, so the pointer must not outlive it.
    return boost::diagnostic_information_what(*this);
}

bytes fromHex(const std::string& text, WhenError onError) {
    const std::string digits = text.size() >= 2 && text[0] == '0' && text[1] == 'x' ? text.substr(2) : text;
    // All characters are checked before decoding, so bad text never gives a partial result. "0X"
    // fails here, as only a lower-case "0x" is skipped.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        if (onError == WhenError::Throw) {
            BOOST_THROW_EXCEPTION(BadHexCharacter());
        }
        return {};
    }
    return velkor::utils::FromHex(digits);
}

std::string toHex(const bytes& data) { return velkor::utils::ToHex(data); }

h256 sha3(const bytes& data) {
    return h256(velkor::core::crypto::Keccak256(data.data(), data.size()));
}

bytes toCompactBigEndian(const bigint& value) {
    bytes out;
    export_bits(value, std::back_inserter(out), 8, true);
    // Zero may be exported as a single zero byte, which this strips too, leaving nothing.
    const auto first = std::find_if(out.begin(), out.end(), [](uint8_t b) { return b != 0; });
    out.erase(out.begin(), first);
    return out;
}

uint256_t fromBigEndian(const uint8_t* data, size_t size) {
    uint256_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value = (value << 8) | data[i];
    }
    return value;
}

}  // namespace dev
