#pragma once

#include "core/bitcoin/chain/Bytes.h"
#include "core/bitcoin/chain/Operation.h"
#include "core/bitcoin/UtxoType.h"
#include "core/bitcoin/chain/WitnessProgram.h"

#include <optional>
#include <vector>

namespace velkor::core::bitcoin::chain {

class ByteReader;

// A script as its bytes. The bytes are kept as given, so a script read from the chain is written
// back unchanged even when it does not parse into operations.
class Script {
public:
    Script() = default;
    explicit Script(Bytes bytes) : bytes_(std::move(bytes)) {}
    explicit Script(const std::vector<Operation>& operations);

    const Bytes& GetBytes() const { return bytes_; }
    bool IsEmpty() const { return bytes_.empty(); }
    // The bytes with their compact-size length in front, as a transaction carries them.
    Bytes Serialize() const;

    // The operations, or no value when a push runs past the end of the bytes.
    std::optional<std::vector<Operation>> Operations() const;

    // The length of the data that follows opcode `code` (0 for a non-push opcode), reading the
    // OP_PUSHDATA length field from `reader`; no value when that field or the data would run past
    // the end.
    static std::optional<size_t> ReadPushLength(uint8_t code, ByteReader& reader);

    // The template the script follows (NonStandard for none).
    UtxoType Type() const;
    // Version and program of a witness output script: one version opcode (OP_0, OP_1..OP_16) and
    // one direct push of 2 to 40 bytes making up the whole script.
    std::optional<WitnessProgram> GetWitnessProgram() const;

    // OP_DUP OP_HASH160 <hash> OP_EQUALVERIFY OP_CHECKSIG.
    static Script PayToPublicKeyHash(const Hash20& hash);
    // OP_HASH160 <hash> OP_EQUAL.
    static Script PayToScriptHash(const Hash20& hash);
    // <public key> OP_CHECKSIG.
    static Script PayToPublicKey(const Bytes& publicKey);
    // OP_<version> <program>; the caller keeps to the program length rules.
    static Script PayToWitness(uint8_t version, const Bytes& program);
    // OP_0 <HASH160 of the public key>.
    static Script PayToWitnessPublicKeyHash(const Bytes& publicKey);
    // OP_0 <SHA-256 of the witness script's bytes>.
    static Script PayToWitnessScriptHash(const Script& witnessScript);
    // OP_<required> <keys...> OP_<count> OP_CHECKMULTISIG, for 1 to 16 keys.
    static Script Multisig(uint8_t required, const std::vector<Bytes>& publicKeys);
    // The script code that a key-hash spend signs: the pay-to-public-key-hash script of the key.
    static Script KeyHashScriptCode(const Bytes& publicKey);

    bool operator==(const Script& other) const = default;

private:
    Bytes bytes_;
};

}  // namespace velkor::core::bitcoin::chain
