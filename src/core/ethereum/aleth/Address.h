#pragma once

// Ethereum addresses: parsing address text, the address of a public key and the mixed-case
// checksum form.

#include "core/ethereum/aleth/Common.h"

#include <string>

namespace dev {

// The address of "0x" and exactly 40 hexadecimal digits, or of the 40 digits alone, in any
// letter case. Anything else throws InvalidAddress: a shorter or longer text would silently
// shift or pad the bytes of a recipient.
Address toAddress(const std::string& text);

// The address of a 64-byte public key (x and y, big-endian): the last 20 bytes of its Keccak-256.
Address toAddress(const Public& publicKey);

// The 64-byte public key of a 33-byte compressed key; all zero when it does not decode.
Public toPublic(const bytes& compressed);

// The mixed-case checksum text of an address, with "0x".
std::string toChecksumAddress(const Address& address);

// A recipient the wallet may pay: toAddress's rules, a text in mixed case must carry the right
// checksum (a typo in it would send funds nowhere), and the zero address is refused. Throws
// InvalidAddress.
Address toRecipientAddress(const std::string& text);

}  // namespace dev
