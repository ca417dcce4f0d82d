/*
 * Turns bytes into Base58Check text: a four-byte checksum is appended, then the whole is converted
 * as one big number from base 256 to base 58.
 */
#include "Base58Check.h"

#include "core/private/crypto/Crypto.h"

#include <algorithm>

namespace velkor::test {

std::string Base58CheckEncode(const std::vector<uint8_t>& payload) {
    static const char* const kAlphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
    std::vector<uint8_t> data = payload;
    const auto check = velkor::core::crypto::Sha256(
        velkor::core::crypto::ToByteVector(velkor::core::crypto::Sha256(payload)));
    data.insert(data.end(), check.begin(), check.begin() + 4);

    std::vector<uint8_t> digits;  // base 58, least significant first
    for (uint8_t byte : data) {
        // Each byte multiplies the number so far by 256 and adds itself: bytes 1, 0 give digits
        // 24, 4, read backwards as "5R".
        int carry = byte;
        for (uint8_t& digit : digits) {
            carry += digit * 256;
            digit = static_cast<uint8_t>(carry % 58);
            carry /= 58;
        }
        while (carry > 0) {
            digits.push_back(static_cast<uint8_t>(carry % 58));
            carry /= 58;
        }
    }
    std::string text;
    // Leading zero bytes add no digits, so each is written as '1'.
    for (auto it = data.begin(); it != data.end() && *it == 0; ++it) {
        text.push_back('1');
    }
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        text.push_back(kAlphabet[*it]);
    }
    return text;
}

}  // namespace velkor::test
