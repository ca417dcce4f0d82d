/*
 * Computes the digest that an input's signature commits to, in the legacy form or the witness
 * version 0 form. SignatureHash picks the form by script version; each then serializes the parts
 * of the transaction selected by the sighash type and hashes them twice with SHA-256. The field
 * order and widths are consensus rules, so changing either yields signatures that the network
 * rejects.
 */
#include "core/bitcoin/chain/SignatureHash.h"

#include "core/bitcoin/chain/ByteReader.h"
#include "core/bitcoin/chain/ByteWriter.h"
#include "core/private/crypto/Crypto.h"

#include <stdexcept>

namespace velkor::core::bitcoin::chain {

namespace {

void WriteOutPoint(ByteWriter& writer, const OutPoint& point) {
    writer.WriteBytes(point.hash.data(), point.hash.size());
    writer.WriteUint32(point.index);
}

void WriteOutput(ByteWriter& writer, const Output& output) {
    writer.WriteUint64(output.value);
    writer.WriteVarBytes(output.script.GetBytes());
}

// The script code with every OP_CODESEPARATOR left out; bytes after a push that runs past the
// end are kept as they are.
Bytes WithoutCodeSeparators(const Bytes& script) {
    Bytes out;
    out.reserve(script.size());
    ByteReader reader(script);
    // Start of the operation being read. Each complete operation is copied as one slice from
    // position to next, which keeps its original push encoding.
    size_t position = 0;
    while (!reader.AtEnd()) {
        const uint8_t code = *reader.ReadByte();
        const auto length = Script::ReadPushLength(code, reader);
        if (!length) {
            break;
        }
        // Skipping the data keeps a 0xab byte inside a push from being taken for OP_CODESEPARATOR.
        reader.ReadBytes(*length);
        const size_t next = script.size() - reader.Remaining();
        if (code != static_cast<uint8_t>(Opcode::OP_CODESEPARATOR)) {
            out.insert(out.end(), script.begin() + static_cast<std::ptrdiff_t>(position),
                       script.begin() + static_cast<std::ptrdiff_t>(next));
        }
        position = next;
    }
    // Nothing is left here after a complete parse; after a break this copies the unparsable tail,
    // starting with its opcode.
    out.insert(out.end(), script.begin() + static_cast<std::ptrdiff_t>(position), script.end());
    return out;
}

void CheckIndex(const Transaction& tx, uint32_t index) {
    if (index >= tx.inputs.size()) {
        throw std::runtime_error("input index out of range");
    }
}

}  // namespace

// Only 0 and 2 are accepted; any other number throws rather than falling back to one of the two
// digests.
ScriptVersion ToScriptVersion(uint32_t value) {
    if (value == 0) {
        return ScriptVersion::WitnessV0;
    }
    if (value == 2) {
        return ScriptVersion::Unversioned;
    }
    throw std::runtime_error("unsupported script version");
}

Hash32 LegacySignatureHash(const Transaction& tx, uint32_t index, const Script& scriptCode, uint8_t sighashType) {
    CheckIndex(tx, index);
    // The low five bits select the outputs and the flag is tested separately: 0x83 & 0x1f is 3.
    const uint8_t base = sighashType & 0x1f;
    const bool anyoneCanPay = (sighashType & sighash::kAnyoneCanPay) != 0;
    // Consensus gives the number one, little-endian, as the digest when SIGHASH_SINGLE has no
    // output at the input's index. It must be returned as it is, not hashed.
    if (base == sighash::kSingle && index >= tx.outputs.size()) {
        Hash32 one{};
        one[0] = 1;
        return one;
    }
    Bytes preimage;
    ByteWriter writer(preimage);
    writer.WriteUint32(tx.version);
    // The count must match the loop below, which writes only the signed input under
    // anyone-can-pay.
    writer.WriteCompactSize(anyoneCanPay ? 1 : tx.inputs.size());
    const Bytes code = WithoutCodeSeparators(scriptCode.GetBytes());
    for (uint32_t i = 0; i < tx.inputs.size(); ++i) {
        if (anyoneCanPay && i != index) {
            continue;
        }
        const Input& input = tx.inputs[i];
        WriteOutPoint(writer, input.previous);
        // Only the signed input carries the script code; the others get an empty script, written
        // as a zero length.
        writer.WriteVarBytes(i == index ? code : Bytes{});
        // Under NONE and SINGLE the other inputs' sequences are written as zero, so they may
        // change without breaking this signature.
        const bool keepSequence = i == index || (base != sighash::kNone && base != sighash::kSingle);
        writer.WriteUint32(keepSequence ? input.sequence : 0);
    }
    if (base == sighash::kNone) {
        writer.WriteCompactSize(0);
    } else if (base == sighash::kSingle) {
        // Outputs up to and including the signed index are kept. For index 2 the count is 3: two
        // blanks with value -1 (all bits set) and an empty script, then the real output 2.
        writer.WriteCompactSize(index + 1);
        for (uint32_t i = 0; i < index; ++i) {
            WriteOutput(writer, Output{0xFFFFFFFFFFFFFFFFULL, Script()});
        }
        WriteOutput(writer, tx.outputs[index]);
    } else {
        writer.WriteCompactSize(tx.outputs.size());
        for (const auto& output : tx.outputs) {
            WriteOutput(writer, output);
        }
    }
    writer.WriteUint32(tx.lock_time);
    // The one-byte type is widened to four bytes in the preimage, with all its bits, not just the
    // masked base.
    writer.WriteUint32(sighashType);
    return crypto::DoubleSha256(preimage);
}

// The digest of BIP-143. Unlike the legacy form it commits to the value of the spent output and
// takes the script code as given, without removing OP_CODESEPARATOR.
Hash32 WitnessV0SignatureHash(const Transaction& tx, uint32_t index, const Script& scriptCode, uint64_t value,
                              uint8_t sighashType, const SighashTypeConverter& converter) {
    CheckIndex(tx, index);
    const uint8_t base = sighashType & 0x1f;
    const bool anyoneCanPay = (sighashType & sighash::kAnyoneCanPay) != 0;
    // A hash that the sighash type leaves out stays all zero and is still written, so the preimage
    // layout does not change.
    Hash32 hashPrevouts{};
    Hash32 hashSequence{};
    Hash32 hashOutputs{};
    if (!anyoneCanPay) {
        Bytes prevouts;
        ByteWriter prevoutWriter(prevouts);
        for (const auto& input : tx.inputs) {
            WriteOutPoint(prevoutWriter, input.previous);
        }
        hashPrevouts = crypto::DoubleSha256(prevouts);
    }
    // Sequences are covered only when every input and every output is signed; NONE and SINGLE
    // leave the others free to change.
    if (!anyoneCanPay && base != sighash::kSingle && base != sighash::kNone) {
        Bytes sequences;
        ByteWriter sequenceWriter(sequences);
        for (const auto& input : tx.inputs) {
            sequenceWriter.WriteUint32(input.sequence);
        }
        hashSequence = crypto::DoubleSha256(sequences);
    }
    if (base != sighash::kSingle && base != sighash::kNone) {
        Bytes outputs;
        ByteWriter outputWriter(outputs);
        for (const auto& output : tx.outputs) {
            WriteOutput(outputWriter, output);
        }
        // An index without a matching output leaves the hash zero and goes on, where the legacy
        // form returns the number one.
        hashOutputs = crypto::DoubleSha256(outputs);
    } else if (base == sighash::kSingle && index < tx.outputs.size()) {
        Bytes output;
        ByteWriter outputWriter(output);
        WriteOutput(outputWriter, tx.outputs[index]);
        hashOutputs = crypto::DoubleSha256(output);
    }
    const Input& input = tx.inputs[index];
    Bytes preimage;
    // The fixed fields add up to 156 bytes: 4 + 32 + 32 + 36 + 8 + 4 + 32 + 4 + 4. The script
    // code's length prefix comes on top.
    preimage.reserve(156 + scriptCode.GetBytes().size());
    ByteWriter writer(preimage);
    writer.WriteUint32(tx.version);
    writer.WriteBytes(hashPrevouts.data(), hashPrevouts.size());
    writer.WriteBytes(hashSequence.data(), hashSequence.size());
    WriteOutPoint(writer, input.previous);
    writer.WriteVarBytes(scriptCode.GetBytes());
    writer.WriteUint64(value);
    writer.WriteUint32(input.sequence);
    writer.WriteBytes(hashOutputs.data(), hashOutputs.size());
    writer.WriteUint32(tx.lock_time);
    // The converter changes only the number written here; the choices above were made from the
    // unconverted type.
    writer.WriteUint32(converter ? converter(sighashType) : sighashType);
    return crypto::DoubleSha256(preimage);
}

Hash32 SignatureHash(const Transaction& tx, uint32_t index, const Script& scriptCode, uint8_t sighashType,
                     ScriptVersion version, uint64_t value, const SighashTypeConverter& converter) {
    // Value and converter matter only to the witness form; the legacy digest ignores them.
    switch (version) {
    case ScriptVersion::WitnessV0:
        return WitnessV0SignatureHash(tx, index, scriptCode, value, sighashType, converter);
    case ScriptVersion::Unversioned:
        return LegacySignatureHash(tx, index, scriptCode, sighashType);
    }
    // Both cases return, so this is reached only by a value cast to the enum from outside them.
    throw std::runtime_error("unsupported script version");
}

}  // namespace velkor::core::bitcoin::chain
