/*
 * Turns bytes into Base58Check text and back by long multiplication on digit arrays kept least
 * significant first. Encoding appends the checksum, converts to base 58 and reverses the digits;
 * decoding undoes this and returns the payload only if the recomputed checksum matches. Leading
 * zero bytes disappear in a number, so both directions carry them separately as '1' characters.
 */
#include "core/bitcoin/chain/Base58Check.h"

#include "core/bitcoin/chain/AlphabetIndex.h"
#include "core/private/crypto/Crypto.h"

#include <algorithm>
#include <array>

namespace velkor::core::bitcoin::chain {

namespace {

constexpr const char* kAlphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
constexpr size_t kMaxTextLength = 1000;

constexpr AlphabetIndex kDigits(kAlphabet);

}  // namespace

std::string EncodeBase58Check(const Bytes& payload) {
    Bytes data = payload;
    const auto check = crypto::DoubleSha256(payload.data(), payload.size());
    data.insert(data.end(), check.begin(), check.begin() + 4);

    Bytes digits;  // base 58, least significant first
    for (uint8_t byte : data) {
        // Computes number = number * 256 + byte, with the carry running up the digits. Bytes 01 00
        // first give {1}, then 256 = 4 * 58 + 24, stored as {24, 4}.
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
    for (auto it = data.begin(); it != data.end() && *it == 0; ++it) {
        text.push_back('1');
    }
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        text.push_back(kAlphabet[*it]);
    }
    return text;
}

std::optional<Bytes> DecodeBase58Check(const std::string& text) {
    if (text.size() > kMaxTextLength) {
        return std::nullopt;
    }
    Bytes bytes;  // base 256, least significant first
    for (char c : text) {
        // A '1' has the value 0, so leading ones push no bytes here; they are counted and restored
        // below.
        int carry = kDigits.Of(c);
        if (carry < 0) {
            return std::nullopt;
        }
        for (uint8_t& byte : bytes) {
            carry += byte * 58;
            byte = static_cast<uint8_t>(carry & 0xFF);
            carry >>= 8;
        }
        while (carry > 0) {
            bytes.push_back(static_cast<uint8_t>(carry & 0xFF));
            carry >>= 8;
        }
    }
    const size_t zeros = static_cast<size_t>(
        std::find_if(text.begin(), text.end(), [](char c) { return c != '1'; }) - text.begin());
    Bytes data(zeros, 0);
    data.insert(data.end(), bytes.rbegin(), bytes.rend());
    // Keeps `data.end() - 4` inside the buffer. Exactly four bytes pass, as an empty payload with
    // its checksum.
    if (data.size() < 4) {
        return std::nullopt;
    }
    const Bytes payload(data.begin(), data.end() - 4);
    const auto check = crypto::DoubleSha256(payload.data(), payload.size());
    if (!std::equal(check.begin(), check.begin() + 4, data.end() - 4)) {
        return std::nullopt;
    }
    return payload;
}

}  // namespace velkor::core::bitcoin::chain
