/*
 * Turns a draft into a legacy Ethereum transaction, signs it over secp256k1 and encodes it as RLP.
 * The constructor copies the draft and hands a non-zero secret to the member sign, which hashes
 * the unsigned form, calls dev::sign and keeps only a valid signature. Both hash and rlp go
 * through streamRLP, so what is signed and what is encoded share one field order. The hash with
 * signature is cached in signedHash_ until the next successful signing.
 */
#include "core/ethereum/aleth/TransactionBase.h"

#include "core/ethereum/aleth/RLP.h"
#include "core/private/crypto/Secp256k1SharedContext.h"

#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <algorithm>

namespace dev {

bool SignatureStruct::isValid() const {
    const uint256_t rv = fromBigEndian(r.data(), r.size());
    const uint256_t sv = fromBigEndian(s.data(), s.size());
    return v <= 1 && rv > 0 && sv > 0 && rv < kSecp256k1N && sv < kSecp256k1N;
}

SignatureStruct sign(const Secret& secret, const h256& hash) {
    SignatureStruct out;
    const secp256k1_context* context = velkor::core::crypto::SharedSecp256k1Context();
    secp256k1_ecdsa_recoverable_signature signature;
    if (!secp256k1_ecdsa_sign_recoverable(context, &signature, hash.data(), secret.Data().data(),
                                          nullptr, nullptr)) {
        return out;
    }
    uint8_t compact[64];
    int recoveryId = 0;
    secp256k1_ecdsa_recoverable_signature_serialize_compact(context, compact, &recoveryId, &signature);
    std::copy(compact, compact + 32, out.r.data());
    std::copy(compact + 32, compact + 64, out.s.data());
    // The library can also report 2 or 3, in the very rare case that the nonce point's x is not
    // below the group order; isValid turns such a signature down.
    out.v = static_cast<uint8_t>(recoveryId);
    // libsecp256k1 already gives a low s; the rule stays so that no high s ever leaves here.
    const uint256_t s = fromBigEndian(out.s.data(), out.s.size());
    // Both s and n - s verify, but Ethereum accepts only the lower half. Negating s mirrors the
    // nonce point, so the parity in v has to flip with it, or recovery would yield another public
    // key.
    if (s > kSecp256k1N / 2) {
        const uint256_t low = kSecp256k1N - s;
        for (size_t i = 0; i < 32; ++i) {
            out.s[31 - i] = static_cast<uint8_t>(low >> (8 * i));
        }
        out.v ^= 1;
    }
    return out;
}

namespace eth {

TransactionBase::TransactionBase(const TransactionDraft& draft, const Secret& secret,
                                 std::optional<uint64_t> chainId)
    : type_(draft.creation ? ContractCreation : MessageCall),
      nonce_(draft.nonce),
      value_(draft.value),
      recipient_(draft.to),
      gasPrice_(draft.gasPrice),
      gas_(draft.gas),
      data_(draft.data),
      chainId_(chainId),
      sender_(draft.from) {
    if (!secret.IsZero()) {
        sign(secret);
    }
}

void TransactionBase::sign(const Secret& secret) {
    const SignatureStruct signature = dev::sign(secret, hash(IncludeSignature::WithoutSignature));
    if (signature.isValid()) {
        signature_ = signature;
        // Zero marks the cache as empty; without this, hash would go on returning the digest of
        // the previous signature.
        signedHash_ = h256();
    }
}

h256 TransactionBase::hash(IncludeSignature include) const {
    const bool with = include == IncludeSignature::WithSignature;
    if (with && !signedHash_.IsZero()) {
        return signedHash_;
    }
    RLPStream stream;
    // Only the unsigned hash takes the EIP-155 form; once signed, the chain id is already folded
    // into v.
    streamRLP(stream, include, chainId_.has_value() && !with);
    const h256 digest = sha3(stream.out());
    if (with) {
        signedHash_ = digest;
    }
    return digest;
}

bytes TransactionBase::rlp(IncludeSignature include) const {
    RLPStream stream;
    streamRLP(stream, include, false);
    return stream.out();
}

bool TransactionBase::hasZeroSignature() const {
    return signature_ && signature_->r.IsZero() && signature_->s.IsZero();
}

void TransactionBase::streamRLP(RLPStream& stream, IncludeSignature include, bool forEip155Hash) const {
    if (type_ == NullTransaction) {
        return;
    }
    const bool with = include == IncludeSignature::WithSignature;
    // The count must match the appends below, since out() throws while the list still expects
    // items: six fields, plus either v, r, s or chain id, 0, 0.
    stream.appendList(with || forEip155Hash ? 9 : 6);
    stream.append(nonce_).append(gasPrice_).append(gas_);
    if (type_ == MessageCall) {
        stream.append(recipient_);
    } else {
        // A creation carries an empty byte string here, not twenty zero bytes.
        stream.append(bytes());
    }
    stream.append(value_).append(data_);
    const uint64_t chainId = chainId_.value_or(0);
    if (with) {
        if (!signature_) {
            BOOST_THROW_EXCEPTION(TransactionIsUnsigned());
        }
        if (hasZeroSignature()) {
            stream.append(bigint(chainId));
        } else {
            stream.append(rawV());
        }
        // Appended as integers, so leading zero bytes of r and s are dropped as canonical RLP
        // demands.
        stream.append(fromBigEndian(signature_->r.data(), 32));
        stream.append(fromBigEndian(signature_->s.data(), 32));
    } else if (forEip155Hash) {
        stream.append(bigint(chainId)).append(bigint(0)).append(bigint(0));
    }
}

// With chain id 1, recovery ids 0 and 1 give 1 * 2 + 35 = 37 and 38; without a chain id they give
// 27 and 28.
uint256_t TransactionBase::rawV() const {
    if (!signature_) {
        BOOST_THROW_EXCEPTION(TransactionIsUnsigned());
    }
    // Wide arithmetic: chain ids above 2^30 would overflow a 32-bit v.
    const uint256_t offset = chainId_ ? uint256_t(*chainId_) * 2 + 35 : uint256_t(27);
    return offset + signature_->v;
}

}  // namespace eth
}  // namespace dev
