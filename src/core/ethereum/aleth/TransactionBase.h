#pragma once

// A legacy Ethereum transaction, signed for a chain id as EIP-155 prescribes.

#include "core/ethereum/aleth/Common.h"
#include "core/ethereum/aleth/TransactionDraft.h"

#include <optional>

namespace dev {

class RLPStream;

// A recoverable signature: r and s big-endian, v the recovery id (0 or 1).
struct SignatureStruct {
    h256 r;
    h256 s;
    uint8_t v = 0;

    // v at most 1 and 0 < r, s < n.
    bool isValid() const;
};

// Signs a 32-byte hash with the secret (secret), with the deterministic nonce and a low s.
// All zero when the library refuses the secret.
SignatureStruct sign(const Secret& secret, const h256& hash);

namespace eth {

enum class IncludeSignature { WithoutSignature = 0, WithSignature = 1 };

class TransactionBase {
public:
    enum Type { NullTransaction = 0, ContractCreation = 1, MessageCall = 2 };

    // Copies the draft and signs it with the secret (secret) unless the secret is all zero.
    TransactionBase(const TransactionDraft& draft, const Secret& secret,
                    std::optional<uint64_t> chainId);

    // Signs the hash without signature; a signature that fails isValid changes nothing.
    void sign(const Secret& secret);
    // Keccak-256 of the encoding; without signature and with a chain id the EIP-155 form.
    h256 hash(IncludeSignature include = IncludeSignature::WithSignature) const;
    // The encoding; with signature throws TransactionIsUnsigned on an unsigned transaction.
    bytes rlp(IncludeSignature include = IncludeSignature::WithSignature) const;
    void streamRLP(RLPStream& stream, IncludeSignature include, bool forEip155Hash) const;
    // The v value as encoded; throws TransactionIsUnsigned.
    uint256_t rawV() const;

    bool isSigned() const { return signature_.has_value(); }
    bool hasZeroSignature() const;
    const std::optional<SignatureStruct>& signature() const { return signature_; }
    const std::optional<Address>& sender() const { return sender_; }
    const uint256_t& nonce() const { return nonce_; }
    const uint256_t& value() const { return value_; }
    const uint256_t& gasPrice() const { return gasPrice_; }
    const uint256_t& gas() const { return gas_; }
    const Address& receiveAddress() const { return recipient_; }
    // Whether the transaction creates a contract (it then has no recipient).
    bool isCreation() const { return type_ == ContractCreation; }
    const bytes& data() const { return data_; }

private:
    Type type_ = NullTransaction;
    uint256_t nonce_ = 0;
    uint256_t value_ = 0;
    Address recipient_;
    uint256_t gasPrice_ = 0;
    uint256_t gas_ = 0;
    bytes data_;
    std::optional<SignatureStruct> signature_;
    std::optional<uint64_t> chainId_;
    mutable h256 signedHash_;
    std::optional<Address> sender_;
};

}  // namespace eth
}  // namespace dev
