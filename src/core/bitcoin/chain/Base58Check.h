#pragma once

// Base58Check text: the payload followed by the first four bytes of its double SHA-256, written
// in the base-58 alphabet with one "1" per leading zero byte.

#include "core/bitcoin/chain/Bytes.h"

#include <optional>
#include <string>

namespace velkor::core::bitcoin::chain {

std::string EncodeBase58Check(const Bytes& payload);

// The payload, or no value for a text with a character outside the alphabet, a bad checksum or
// fewer than four checksum bytes. Texts longer than 1000 characters are refused unread: no
// address or key form comes near that, and decoding is quadratic in the length.
std::optional<Bytes> DecodeBase58Check(const std::string& text);

}  // namespace velkor::core::bitcoin::chain
