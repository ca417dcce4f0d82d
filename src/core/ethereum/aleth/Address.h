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

// The address of the contract that `sender` creates with the transaction of `nonce`: the last 20
// bytes of the Keccak-256 of the RLP list of the two.
Address toCreatedAddress(const Address& sender, const uint256_t& nonce);

// The 64-byte public key of a 33-byte compressed key; all zero when it does not decode.
Public toPublic(const bytes& compressed);

// The mixed-case checksum text of an address, with "0x".
std::string toChecksumAddress(const Address& address);

// What a text is as a recipient the wallet may pay.
enum class RecipientCheck {
    Valid,
    Malformed,      // not toAddress's form
    WrongChecksum,  // in mixed case, and the case of its letters is not the address's checksum
    Zero,           // the zero address, whose coins nobody can spend
};
// A recipient the wallet may pay: toAddress's rules, a text in mixed case must carry its EIP-55
// checksum (the letters upper case where the Keccak-256 of the lower-case hex digits has a nibble
// of 8 or more: a typo in it would send funds nowhere), and the zero address is refused. A text
// in one case throughout carries no checksum and passes on its digits alone.
RecipientCheck checkRecipientAddress(const std::string& text);

// The address of a text that checkRecipientAddress finds Valid; throws InvalidAddress otherwise.
Address toRecipientAddress(const std::string& text);

}  // namespace dev
