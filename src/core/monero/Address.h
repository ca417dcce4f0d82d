#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkor::core::monero {

// Address text of the raw address made of `tag` (as a varint), `data` and a 4-byte Keccak-256
// checksum over both, in Monero's block-wise base58. No failing input.
std::string AddressToText(uint64_t tag, const std::vector<uint8_t>& data);

// Writes one block of 1 to 8 bytes into `out`, whose length is the block's character count and
// which the caller has filled with '1'.
void Base58Block(std::span<const uint8_t> block, std::span<char> out);

// Address of a public spend key and a public view key. Network 0 mainnet (and regtest), 1 testnet,
// any other stagenet.
std::string PublicAddressFromKeys(int network, bool subaddress, const std::vector<uint8_t>& public_spend_key,
                                  const std::vector<uint8_t>& public_view_key);

// The public spend key and public view key of a standard address text of any network, or nothing
// for a text that is not one: a length or character outside the format, a block whose value does
// not fit its bytes, another tag (an integrated address or a subaddress) or a wrong checksum.
struct AddressKeys {
    std::vector<uint8_t> public_spend_key;
    std::vector<uint8_t> public_view_key;
};
std::optional<AddressKeys> PublicKeysFromAddress(const std::string& text);

}  // namespace velkor::core::monero
