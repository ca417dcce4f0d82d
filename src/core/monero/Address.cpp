/*
 * Turns Monero public keys into address text and back. Encoding joins a tag, the keys and the
 * first 4 bytes of a Keccak-256 hash, then writes them in base58, 8 bytes to 11 characters at a
 * time, with a shorter last block sized by kBlockChars. Decoding goes the other way and settles
 * the length first, so the tag, the keys and the checksum can then be taken from fixed positions.
 */
#include "core/monero/Address.h"

#include "core/private/crypto/Crypto.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace velkor::core::monero {
namespace {

constexpr char kAlphabet[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
constexpr std::size_t kFullBlockSize = 8;
constexpr std::size_t kFullBlockChars = 11;
// Characters of a last block of 0 to 8 bytes.
constexpr std::array<std::size_t, 9> kBlockChars = {0, 2, 3, 5, 6, 7, 9, 10, 11};
constexpr std::size_t kChecksumSize = 4;
constexpr std::size_t kKeySize = 32;
// Tags of standard addresses: main network (regtest too), test network, stage network.
constexpr std::array<uint8_t, 3> kStandardTags = {18, 53, 24};

// The bytes of one block of base58 text into `out` (as many as the block holds); false for a
// character outside the alphabet or a value beyond what the bytes hold.
bool DecodeBlock(std::string_view chars, std::span<uint8_t> out) {
    // 128 bits hold the largest 11-character value, 58^11 - 1, which needs a little more than 64
    // bits, so the range check below sees the true value and not a wrapped one.
    unsigned __int128 value = 0;
    for (const char c : chars) {
        // strchr also finds the alphabet's terminating zero, so a zero character needs its own
        // refusal.
        const char* found = std::strchr(kAlphabet, c);
        if (c == '\0' || found == nullptr) {
            return false;
        }
        value = value * 58 + static_cast<unsigned>(found - kAlphabet);
    }
    // 11 characters reach 58^11, above 2^64: every block is checked against its byte count.
    if (value >> (8 * out.size()) != 0) {
        return false;
    }
    for (std::size_t i = out.size(); i > 0; --i) {
        out[i - 1] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
    return true;
}

}  // namespace

void Base58Block(std::span<const uint8_t> block, std::span<char> out) {
    uint64_t value = 0;
    for (uint8_t byte : block) {
        value = (value << 8) | byte;
    }
    std::size_t position = out.size();
    // Digits go in from the right. Positions left of the last digit keep the caller's '1', the
    // digit for zero: the one-byte block 5 becomes "16".
    while (value != 0 && position > 0) {
        --position;
        out[position] = kAlphabet[value % 58];
        value /= 58;
    }
}

std::string AddressToText(uint64_t tag, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> raw;
    // The varint holds 7 bits per byte, lowest first, with the top bit set on all but the last: 18
    // gives 0x12, 200 gives 0xC8 0x01. Tag 0 still needs one byte, hence the test at the end.
    do {
        uint8_t group = tag & 0x7F;
        tag >>= 7;
        if (tag != 0) {
            group |= 0x80;
        }
        raw.push_back(group);
    } while (tag != 0);
    raw.insert(raw.end(), data.begin(), data.end());
    const velkor::core::crypto::Digest checksum = velkor::core::crypto::Keccak256(raw.data(), raw.size());
    raw.insert(raw.end(), checksum.begin(), checksum.begin() + kChecksumSize);

    const std::size_t full_blocks = raw.size() / kFullBlockSize;
    const std::size_t rest = raw.size() % kFullBlockSize;
    // The 69 bytes of a plain two-key address make 8 full blocks and 5 bytes, so 8 * 11 + 7 = 95
    // characters.
    std::string text(full_blocks * kFullBlockChars + kBlockChars[rest], '1');
    std::span<const uint8_t> bytes(raw);
    std::span<char> chars(text);
    for (std::size_t k = 0; k < full_blocks; ++k) {
        Base58Block(bytes.subspan(k * kFullBlockSize, kFullBlockSize),
                    chars.subspan(k * kFullBlockChars, kFullBlockChars));
    }
    if (rest > 0) {
        Base58Block(bytes.subspan(full_blocks * kFullBlockSize), chars.subspan(full_blocks * kFullBlockChars));
    }
    return text;
}

std::string PublicAddressFromKeys(int network, bool subaddress, const std::vector<uint8_t>& public_spend_key,
                                  const std::vector<uint8_t>& public_view_key) {
    uint64_t tag = 0;
    if (network == 0) {
        tag = subaddress ? 42 : 18;
    } else if (network == 1) {
        tag = subaddress ? 63 : 53;
    } else {
        tag = subaddress ? 36 : 24;
    }
    std::vector<uint8_t> payload = public_spend_key;
    payload.insert(payload.end(), public_view_key.begin(), public_view_key.end());
    return AddressToText(tag, payload);
}

std::optional<AddressKeys> PublicKeysFromAddress(const std::string& text) {
    const std::size_t full_blocks = text.size() / kFullBlockChars;
    const std::size_t rest_chars = text.size() % kFullBlockChars;
    // The index of the match is the byte count: 7 characters left over mean 5 bytes. A remainder
    // of 1, 4 or 8 characters matches no byte count, so such a text is refused.
    const auto rest = std::find(kBlockChars.begin(), kBlockChars.end(), rest_chars);
    if (rest == kBlockChars.end()) {
        return std::nullopt;
    }
    const std::size_t rest_bytes = static_cast<std::size_t>(rest - kBlockChars.begin());
    std::vector<uint8_t> raw(full_blocks * kFullBlockSize + rest_bytes);
    if (raw.size() != 1 + 2 * kKeySize + kChecksumSize) {
        return std::nullopt;
    }
    const std::string_view chars(text);
    std::span<uint8_t> bytes(raw);
    for (std::size_t k = 0; k < full_blocks; ++k) {
        if (!DecodeBlock(chars.substr(k * kFullBlockChars, kFullBlockChars),
                         bytes.subspan(k * kFullBlockSize, kFullBlockSize))) {
            return std::nullopt;
        }
    }
    if (rest_bytes > 0 &&
        !DecodeBlock(chars.substr(full_blocks * kFullBlockChars), bytes.subspan(full_blocks * kFullBlockSize))) {
        return std::nullopt;
    }
    // The three tags are below 128, so as varints they fill just the byte raw[0].
    if (std::find(kStandardTags.begin(), kStandardTags.end(), raw[0]) == kStandardTags.end()) {
        return std::nullopt;
    }
    const std::size_t body = raw.size() - kChecksumSize;
    const velkor::core::crypto::Digest checksum = velkor::core::crypto::Keccak256(raw.data(), body);
    if (!std::equal(checksum.begin(), checksum.begin() + kChecksumSize, raw.begin() + body)) {
        return std::nullopt;
    }
    return AddressKeys{{raw.begin() + 1, raw.begin() + 1 + kKeySize}, {raw.begin() + 1 + kKeySize, raw.begin() + body}};
}

}  // namespace velkor::core::monero
