/*
 * Turns a transaction input into a signature hash, signs or verifies that hash, and packs the
 * signature with its sighash byte. Signing runs from SignatureHash through SignCompact to
 * EncodeEndorsement, and ParseEndorsement undoes the packing. One converter takes part in the hash
 * and the other chooses the stored byte, so that byte need not equal the type passed in.
 */
#include "core/bitcoin/chain/Endorsement.h"

#include <stdexcept>

namespace velkor::core::bitcoin::chain {

Hash32 GenerateSignatureHash(const Transaction& tx, uint32_t index, const Script& scriptCode, uint8_t sighashType,
                             ScriptVersion version, uint64_t value, const SighashTypeConverter& converter) {
    return SignatureHash(tx, index, scriptCode, sighashType, version, value, converter);
}

bool CheckSignature(const CompactSignature& signature, uint8_t sighashType, const Bytes& publicKey,
                    const Script& scriptCode, const Transaction& tx, uint32_t index, ScriptVersion version,
                    uint64_t value, const SighashTypeConverter& converter) {
    // Tested before hashing, so a bad index gives false here, where GenerateSignatureHash throws.
    if (publicKey.empty() || index >= tx.inputs.size()) {
        return false;
    }
    const Hash32 hash = SignatureHash(tx, index, scriptCode, sighashType, version, value, converter);
    return VerifyCompact(hash, signature, publicKey);
}

bool CreateEndorsement(Bytes& endorsement, const Bytes& secret, const Script& scriptCode, const Transaction& tx,
                       uint32_t index, uint8_t sighashType, ScriptVersion version, uint64_t value,
                       const SighashTypeConverter& converter, const DerSighashTypeConverter& derConverter) {
    // Cleared first, so each early return leaves no stale signature behind.
    endorsement.clear();
    if (index >= tx.inputs.size()) {
        return false;
    }
    const Hash32 hash = SignatureHash(tx, index, scriptCode, sighashType, version, value, converter);
    const auto signature = SignCompact(hash, secret);
    if (!signature) {
        return false;
    }
    auto encoded = EncodeEndorsement(*signature, sighashType, derConverter);
    if (!encoded) {
        return false;
    }
    endorsement = std::move(*encoded);
    return true;
}

std::optional<std::pair<uint8_t, CompactSignature>> ParseEndorsement(const Bytes& endorsement) {
    if (endorsement.empty()) {
        return std::nullopt;
    }
    // Of 71 bytes the first 70 are the DER part. A lone sighash byte leaves that part empty, which
    // DerToCompact refuses.
    const auto signature = DerToCompact(Bytes(endorsement.begin(), endorsement.end() - 1));
    if (!signature) {
        return std::nullopt;
    }
    return std::make_pair(endorsement.back(), *signature);
}

std::optional<Bytes> EncodeEndorsement(const CompactSignature& signature, uint32_t sighashType,
                                       const DerSighashTypeConverter& derConverter) {
    auto der = CompactToDer(signature);
    if (!der) {
        return std::nullopt;
    }
    der->reserve(kMaxEndorsementSize);
    // Without a converter only the low byte is kept: 0x141 is stored as 0x41.
    der->push_back(derConverter ? derConverter(sighashType) : static_cast<uint8_t>(sighashType & 0xFF));
    der->shrink_to_fit();
    return der;
}

}  // namespace velkor::core::bitcoin::chain
