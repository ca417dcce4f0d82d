#pragma once

// Segregated-witness addresses: bech32 for version 0 (BIP-173), bech32m from version 1 on
// (BIP-350), with the network's human-readable part ("bc", "tb", or a fork's own).

#include "core/bitcoin/chain/WitnessProgram.h"

#include <optional>
#include <string>

namespace velkor::core::bitcoin::chain {

// The lower-case address; empty for a version above 16, a program outside 2 to 40 bytes, a
// version-0 program of another length than 20 or 32, or an unusable part.
std::string EncodeSegwitAddress(const std::string& hrp, uint8_t version, const Bytes& program);

// The version and program of an address of that human-readable part (compared in lower case);
// no value for another part, a bad checksum, the checksum variant that does not belong to the
// version, bad padding or a program that breaks the length rules above.
std::optional<WitnessProgram> DecodeSegwitAddress(const std::string& hrp, const std::string& address);

}  // namespace velkor::core::bitcoin::chain
