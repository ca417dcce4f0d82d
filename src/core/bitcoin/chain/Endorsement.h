#pragma once

// Endorsements: a strict DER signature followed by one sighash byte, as input scripts and
// witnesses carry them. These are the signing operations the accounts and the swap builders call;
// each takes the account's sighash converters (empty for Bitcoin).

#include "core/bitcoin/chain/Ecdsa.h"
#include "core/bitcoin/chain/SignatureHash.h"

#include <optional>
#include <utility>

namespace velkor::core::bitcoin::chain {

// Longest endorsement: 72 bytes of DER and the sighash byte.
constexpr size_t kMaxEndorsementSize = 73;

// The signature hash of input `index` (see SignatureHash). Throws std::runtime_error for an index
// out of range.
Hash32 GenerateSignatureHash(const Transaction& tx, uint32_t index, const Script& scriptCode, uint8_t sighashType,
                             ScriptVersion version, uint64_t value, const SighashTypeConverter& converter);

// True when the compact signature is valid for that hash and the public key; false for an empty
// key, an index out of range, or any failure.
bool CheckSignature(const CompactSignature& signature, uint8_t sighashType, const Bytes& publicKey,
                    const Script& scriptCode, const Transaction& tx, uint32_t index, ScriptVersion version,
                    uint64_t value, const SighashTypeConverter& converter);

// Signs input `index` with the 32-byte secret (secret) and writes DER + the DER converter's byte
// for the type (or the type itself) into `endorsement`. False, with `endorsement` left empty,
// when the index is out of range, the secret is not a valid 32-byte key or signing fails.
bool CreateEndorsement(Bytes& endorsement, const Bytes& secret, const Script& scriptCode, const Transaction& tx,
                       uint32_t index, uint8_t sighashType, ScriptVersion version, uint64_t value,
                       const SighashTypeConverter& converter, const DerSighashTypeConverter& derConverter);

// The sighash byte (last byte) and the compact signature of the strict DER part; no value for an
// empty endorsement or a DER part that does not parse.
std::optional<std::pair<uint8_t, CompactSignature>> ParseEndorsement(const Bytes& endorsement);

// DER of the compact signature + the DER converter's byte for the type (or its low byte); no
// value when the signature cannot be encoded.
std::optional<Bytes> EncodeEndorsement(const CompactSignature& signature, uint32_t sighashType,
                                       const DerSighashTypeConverter& derConverter);

}  // namespace velkor::core::bitcoin::chain
