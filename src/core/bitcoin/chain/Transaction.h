#pragma once

#include "core/bitcoin/chain/Input.h"
#include "core/bitcoin/chain/Output.h"

#include <optional>
#include <string>
#include <vector>

namespace velkor::core::bitcoin::chain {

// A transaction as values; serialised in the wire form with or without witnesses (BIP-144).
class Transaction {
public:
    uint32_t version = 2;
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    uint32_t lock_time = 0;

    // True when any input carries a witness item.
    bool HasWitness() const;

    // The wire form; with `withWitness` and any witness present, the marker, flag and witnesses
    // are included (otherwise the form is the legacy one).
    Bytes Serialize(bool withWitness = true) const;
    std::string ToHex(bool withWitness = true) const;
    size_t SerializedSize(bool withWitness) const;

    // The id: double SHA-256 of the form without witnesses (internal order; HashToHex displays it).
    Hash32 Txid() const;
    // Double SHA-256 of the form with witnesses; equal to the id without witnesses.
    Hash32 Wtxid() const;
    // 3 x size without witnesses + size with witnesses (BIP-141).
    uint64_t Weight() const;
    // Weight / 4, rounded up.
    uint64_t VirtualSize() const;

    // At least one input and one output, and the output values sum to at most 21 million coins
    // of 10^8 units (no overflow).
    bool IsValid() const;

    // Reads the wire form, with or without witnesses. No value for truncated bytes, bytes left
    // over, a non-minimal count, a witness flag other than 1, or a witness section that carries
    // no item at all (a form that has a shorter legacy equivalent). Safe on any input.
    static std::optional<Transaction> Parse(const Bytes& bytes);
    // Hex text of the wire form; no value for text that is not hex or does not parse.
    static std::optional<Transaction> FromHex(const std::string& hex);

    bool operator==(const Transaction& other) const = default;
};

}  // namespace velkor::core::bitcoin::chain
