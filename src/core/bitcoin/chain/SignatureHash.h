#pragma once

// Signature hashes: the legacy one of unversioned scripts and the segregated-witness version-0 one
// (BIP-143), with an optional converter for the sighash field of a fork's own signatures.

#include "core/bitcoin/chain/Transaction.h"

#include <functional>

namespace velkor::core::bitcoin::chain {

// Sighash flags.
namespace sighash {
constexpr uint8_t kAll = 0x01;
constexpr uint8_t kNone = 0x02;
constexpr uint8_t kSingle = 0x03;
constexpr uint8_t kAnyoneCanPay = 0x80;
}  // namespace sighash

// Which signature hash a script's signatures commit to.
enum class ScriptVersion : uint8_t {
    // Segregated witness version 0: BIP-143, commits to the spent value.
    WitnessV0 = 0,
    // Legacy scripts: the original hash, without the value.
    Unversioned = 2,
};

// The version of a raw number; throws std::runtime_error("unsupported script version") for any
// value but 0 and 2, so that nothing is ever signed over a placeholder hash.
ScriptVersion ToScriptVersion(uint32_t value);

// Maps the sighash type (one byte widened) to the value written as the last field of a
// witness-version-0 preimage. Empty: the type itself.
using SighashTypeConverter = std::function<uint32_t(uint32_t)>;
// Maps the sighash type to the byte appended to a DER signature. Empty: the type itself.
using DerSighashTypeConverter = std::function<uint8_t(uint32_t)>;

// The legacy signature hash of input `index` over `scriptCode` (OP_CODESEPARATORs removed).
// SINGLE without an output of the same index gives the hash 1, as the consensus rules do.
// Throws std::runtime_error("input index out of range").
Hash32 LegacySignatureHash(const Transaction& tx, uint32_t index, const Script& scriptCode, uint8_t sighashType);

// The BIP-143 hash of input `index` spending `value`. The base type and ANYONECANPAY come from
// `sighashType`; only the last field takes the converter's result. Throws as above.
Hash32 WitnessV0SignatureHash(const Transaction& tx, uint32_t index, const Script& scriptCode, uint64_t value,
                              uint8_t sighashType, const SighashTypeConverter& converter = {});

// The hash of the script version: BIP-143 with the converter, or the legacy hash (which takes
// neither value nor converter). Throws as above.
Hash32 SignatureHash(const Transaction& tx, uint32_t index, const Script& scriptCode, uint8_t sighashType,
                     ScriptVersion version, uint64_t value, const SighashTypeConverter& converter = {});

}  // namespace velkor::core::bitcoin::chain
