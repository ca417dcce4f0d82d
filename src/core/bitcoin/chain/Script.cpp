/*
 * Builds the standard locking scripts, parses script bytes into operations and classifies a script
 * by its template. The builders assemble operations that are flattened to bytes, while parsing
 * walks those bytes with ReadPushLength finding the extent of each push. Classification tries the
 * fixed byte patterns first and parses operations only for the data-carrier, public key and
 * multisig forms.
 */
#include "core/bitcoin/chain/Script.h"

#include "core/bitcoin/chain/ByteReader.h"
#include "core/bitcoin/chain/ByteWriter.h"
#include "core/private/crypto/Crypto.h"

#include <stdexcept>

namespace velkor::core::bitcoin::chain {

namespace {

Bytes ToBytes(const Hash20& hash) { return Bytes(hash.begin(), hash.end()); }

bool IsSmallNumber(uint8_t code) { return code >= static_cast<uint8_t>(Opcode::OP_1) && code <= static_cast<uint8_t>(Opcode::OP_16); }

uint8_t SmallNumberValue(uint8_t code) { return static_cast<uint8_t>(code - 0x50); }

bool IsPublicKeySize(size_t size) { return size == 33 || size == 65; }

// Matches OP_m, n keys, OP_n, OP_CHECKMULTISIG. Four operations is the least, for a single key.
// OP_0 is not a small number here, so zero required signatures or zero keys never match.
bool IsMultisig(const std::vector<Operation>& ops) {
    if (ops.size() < 4 || ops.back().Code() != Opcode::OP_CHECKMULTISIG) {
        return false;
    }
    const auto required = static_cast<uint8_t>(ops.front().Code());
    const auto count = static_cast<uint8_t>(ops[ops.size() - 2].Code());
    if (!IsSmallNumber(required) || !IsSmallNumber(count)) {
        return false;
    }
    // The three other operations are the two numbers and the final opcode. A 2-of-3 script has 6
    // operations, so keys is 3 and ops[4] must be OP_3 (0x53 - 0x50 = 3).
    const size_t keys = ops.size() - 3;
    if (SmallNumberValue(count) != keys || SmallNumberValue(required) > keys) {
        return false;
    }
    for (size_t i = 1; i <= keys; ++i) {
        const auto code = static_cast<uint8_t>(ops[i].Code());
        // Only direct pushes count: a key pushed through OP_PUSHDATA1 has code 0x4c (76) and is
        // refused although its data has the right size.
        if (code > 75 || !IsPublicKeySize(ops[i].Data().size())) {
            return false;
        }
    }
    return true;
}

}  // namespace

Script::Script(const std::vector<Operation>& operations) {
    for (const auto& operation : operations) {
        operation.AppendTo(bytes_);
    }
}

Bytes Script::Serialize() const {
    Bytes out;
    // A compact-size length takes at most 9 bytes, so the buffer does not have to grow.
    out.reserve(bytes_.size() + 9);
    ByteWriter(out).WriteVarBytes(bytes_);
    return out;
}

std::optional<std::vector<Operation>> Script::Operations() const {
    std::vector<Operation> operations;
    ByteReader reader(bytes_);
    while (!reader.AtEnd()) {
        const auto code = *reader.ReadByte();
        const auto length = ReadPushLength(code, reader);
        if (!length) {
            return std::nullopt;
        }
        // ReadPushLength has consumed any length field and checked that the data fits in what
        // remains, so this read has a value. A non-push opcode gets length 0 and empty data.
        operations.push_back(Operation::FromParts(static_cast<Opcode>(code), *reader.ReadBytes(*length)));
    }
    return operations;
}

std::optional<size_t> Script::ReadPushLength(uint8_t code, ByteReader& reader) {
    // Zero stays in place for opcodes without data; a length field cut short by the end replaces
    // it with no value.
    std::optional<uint64_t> length = 0;
    if (code >= 1 && code <= 75) {
        length = code;
    } else if (code == static_cast<uint8_t>(Opcode::OP_PUSHDATA1)) {
        length = reader.ReadByte();
    } else if (code == static_cast<uint8_t>(Opcode::OP_PUSHDATA2)) {
        length = reader.ReadUint16();
    } else if (code == static_cast<uint8_t>(Opcode::OP_PUSHDATA4)) {
        length = reader.ReadUint32();
    }
    // Compared while still 64 bits wide, before the narrowing to size_t.
    if (!length || *length > reader.Remaining()) {
        return std::nullopt;
    }
    return static_cast<size_t>(*length);
}

std::optional<WitnessProgram> Script::GetWitnessProgram() const {
    // Two bytes of version and length plus a program of 2 to 40 bytes.
    if (bytes_.size() < 4 || bytes_.size() > 42) {
        return std::nullopt;
    }
    const uint8_t versionCode = bytes_[0];
    if (versionCode != 0 && !IsSmallNumber(versionCode)) {
        return std::nullopt;
    }
    // The second byte must account for the whole rest. With the size already limited to 42 it can
    // only be 2 to 40 here, which is always a direct push. A 22-byte script needs 20 (0x14).
    if (static_cast<size_t>(bytes_[1]) + 2 != bytes_.size()) {
        return std::nullopt;
    }
    return WitnessProgram{versionCode == 0 ? uint8_t{0} : SmallNumberValue(versionCode), Bytes(bytes_.begin() + 2, bytes_.end())};
}

// Witness programs are tested first. Version 0 is defined for 20 and 32 bytes only, so another
// length is nonstandard, whereas an unassigned version, or version 1 with another length, is
// reported as unknown.
UtxoType Script::Type() const {
    if (const auto witness = GetWitnessProgram()) {
        if (witness->version == 0) {
            if (witness->program.size() == 20) {
                return UtxoType::WITNESS_V0_KEYHASH;
            }
            return witness->program.size() == 32 ? UtxoType::WITNESS_V0_SCRIPTHASH : UtxoType::NONSTANDARD;
        }
        if (witness->version == 1 && witness->program.size() == 32) {
            return UtxoType::WITNESS_V1_TAPROOT;
        }
        return UtxoType::WITNESS_UNKNOWN;
    }
    const Bytes& b = bytes_;
    // The exact bytes PayToPublicKeyHash writes: three before the hash (0x14 is the 20-byte push)
    // and two after it, 25 in all.
    if (b.size() == 25 && b[0] == 0x76 && b[1] == 0xa9 && b[2] == 0x14 && b[23] == 0x88 && b[24] == 0xac) {
        return UtxoType::PUBKEYHASH;
    }
    if (b.size() == 23 && b[0] == 0xa9 && b[1] == 0x14 && b[22] == 0x87) {
        return UtxoType::SCRIPTHASH;
    }
    if (!b.empty() && b[0] == static_cast<uint8_t>(Opcode::OP_RETURN)) {
        const auto ops = Operations();
        if (!ops) {
            return UtxoType::NONSTANDARD;
        }
        // Everything after OP_RETURN must be a push. A lone OP_RETURN skips the loop and still
        // counts as data.
        for (size_t i = 1; i < ops->size(); ++i) {
            if (!(*ops)[i].IsPush()) {
                return UtxoType::NONSTANDARD;
            }
        }
        return UtxoType::NULL_DATA;
    }
    const auto ops = Operations();
    if (!ops) {
        return UtxoType::NONSTANDARD;
    }
    // As in IsMultisig, a code up to 75 demands a direct push of the key.
    if (ops->size() == 2 && (*ops)[1].Code() == Opcode::OP_CHECKSIG && static_cast<uint8_t>((*ops)[0].Code()) <= 75 &&
        IsPublicKeySize((*ops)[0].Data().size())) {
        return UtxoType::PUBKEY;
    }
    return IsMultisig(*ops) ? UtxoType::MULTISIG : UtxoType::NONSTANDARD;
}

Script Script::PayToPublicKeyHash(const Hash20& hash) {
    return Script({Operation(Opcode::OP_DUP), Operation(Opcode::OP_HASH160), Operation::Push(ToBytes(hash)),
                   Operation(Opcode::OP_EQUALVERIFY), Operation(Opcode::OP_CHECKSIG)});
}

Script Script::PayToScriptHash(const Hash20& hash) {
    return Script({Operation(Opcode::OP_HASH160), Operation::Push(ToBytes(hash)), Operation(Opcode::OP_EQUAL)});
}

Script Script::PayToPublicKey(const Bytes& publicKey) {
    return Script({Operation::Push(publicKey), Operation(Opcode::OP_CHECKSIG)});
}

Script Script::PayToWitness(uint8_t version, const Bytes& program) {
    if (version > 16) {
        throw std::runtime_error("invalid witness version");
    }
    // The program is always a data push, never folded into OP_N.
    std::vector<Operation> ops{Operation(SmallNumberOpcode(version))};
    // The size doubles as the direct-push opcode. Operation::Push would shorten certain single
    // bytes to OP_N, and GetWitnessProgram would not recognize the result.
    ops.push_back(Operation::FromParts(static_cast<Opcode>(program.size()), program));
    if (program.size() < 2 || program.size() > 40) {
        throw std::runtime_error("invalid witness program");
    }
    return Script(ops);
}

Script Script::PayToWitnessPublicKeyHash(const Bytes& publicKey) {
    return PayToWitness(0, ToBytes(crypto::Hash160(publicKey)));
}

Script Script::PayToWitnessScriptHash(const Script& witnessScript) {
    // A single SHA-256 gives the 32-byte program that Type tells apart from the 20-byte key hash.
    const auto hash = crypto::Sha256(witnessScript.GetBytes());
    return PayToWitness(0, Bytes(hash.begin(), hash.end()));
}

Script Script::Multisig(uint8_t required, const std::vector<Bytes>& publicKeys) {
    // Sixteen is the highest number a single small-number opcode can express, and required may not
    // exceed the number of keys.
    if (publicKeys.empty() || publicKeys.size() > 16 || required == 0 || required > publicKeys.size()) {
        throw std::runtime_error("invalid multisig");
    }
    std::vector<Operation> ops{Operation(SmallNumberOpcode(required))};
    for (const auto& key : publicKeys) {
        ops.push_back(Operation::Push(key));
    }
    ops.emplace_back(SmallNumberOpcode(static_cast<uint8_t>(publicKeys.size())));
    ops.emplace_back(Opcode::OP_CHECKMULTISIG);
    return Script(ops);
}

Script Script::KeyHashScriptCode(const Bytes& publicKey) { return PayToPublicKeyHash(crypto::Hash160(publicKey)); }

}  // namespace velkor::core::bitcoin::chain
