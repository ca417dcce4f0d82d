#include "core/monero/Address.h"

#include "core/private/crypto/Crypto.h"

#include <array>

namespace velkor::core::monero {
namespace {

constexpr char kAlphabet[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
constexpr std::size_t kFullBlockSize = 8;
constexpr std::size_t kFullBlockChars = 11;
// Characters of a last block of 0 to 8 bytes.
constexpr std::array<std::size_t, 9> kBlockChars = {0, 2, 3, 5, 6, 7, 9, 10, 11};
constexpr std::size_t kChecksumSize = 4;

}  // namespace

void Base58Block(std::span<const uint8_t> block, std::span<char> out) {
    uint64_t value = 0;
    for (uint8_t byte : block) {
        value = (value << 8) | byte;
    }
    std::size_t position = out.size();
    while (value != 0 && position > 0) {
        --position;
        out[position] = kAlphabet[value % 58];
        value /= 58;
    }
}

std::string AddressToText(uint64_t tag, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> raw;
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

}  // namespace velkor::core::monero
