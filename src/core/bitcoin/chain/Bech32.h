#pragma once

// Bech32 (BIP-173) and bech32m (BIP-350) strings: a human-readable part, the separator "1", data
// in 5-bit groups and a six-character checksum.

#include "core/bitcoin/chain/Bytes.h"

#include <optional>
#include <string>

namespace velkor::core::bitcoin::chain {

enum class Bech32Encoding { Bech32, Bech32m };

// A decoded string: the human-readable part in lower case, the checksum variant and the 5-bit
// data values without the checksum.
struct Bech32Data {
    std::string hrp;
    Bech32Encoding encoding = Bech32Encoding::Bech32;
    Bytes values;
};

// The lower-case string; empty when the part is empty, holds a character outside 33-126 or an
// upper-case letter, a value is not below 32, or the result would exceed 90 characters.
std::string EncodeBech32(Bech32Encoding encoding, const std::string& hrp, const Bytes& values);

// No value for a text over 90 characters, with mixed case, without separator, with an empty
// human-readable part, a character outside the data alphabet, fewer than six checksum
// characters, or a checksum that matches neither variant.
std::optional<Bech32Data> DecodeBech32(const std::string& text);

// Regroups bits (8 to 5 with padding, or 5 to 8 without). Without padding, leftover bits must be
// fewer than `from` and zero; else no value.
std::optional<Bytes> ConvertBits(const Bytes& in, int from, int to, bool pad);

}  // namespace velkor::core::bitcoin::chain
