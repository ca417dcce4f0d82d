/*
 * Converts a transaction to its wire bytes and back, and derives its ids, size, weight and value
 * check. Serialize and SerializedSize visit the same fields in the same order and have to change
 * together, because the weight comes from the computed size while the ids hash the actual bytes.
 * Parse reads that layout back field by field and gives up at the first read that fails, so a
 * caller gets a whole transaction or none. Both directions follow one rule: the witness form is
 * used just when some input carries a witness item.
 */
#include "core/bitcoin/chain/Transaction.h"

#include "app/utils/TextUtils.h"
#include "core/bitcoin/chain/ByteReader.h"
#include "core/bitcoin/chain/ByteWriter.h"
#include "core/private/crypto/Crypto.h"

namespace velkor::core::bitcoin::chain {

namespace {

// 2.1 * 10^15, far below 2^64 (about 1.8 * 10^19), so two amounts within this limit can be added
// without wrapping.
constexpr uint64_t kMaxMoney = 21'000'000ULL * 100'000'000ULL;

}  // namespace

bool Transaction::HasWitness() const {
    for (const auto& input : inputs) {
        if (!input.witness.empty()) {
            return true;
        }
    }
    return false;
}

Bytes Transaction::Serialize(bool withWitness) const {
    // Asking for witnesses where there are none falls back to the legacy form; Parse refuses a
    // witness section without items, so writing one would give bytes that cannot be read back.
    const bool witness = withWitness && HasWitness();
    Bytes out;
    out.reserve(SerializedSize(witness));
    ByteWriter writer(out);
    writer.WriteUint32(version);
    if (witness) {
        // The zero stands where the legacy form has its input count, which is how Parse tells the
        // two forms apart.
        writer.WriteByte(0x00);
        writer.WriteByte(0x01);
    }
    writer.WriteCompactSize(inputs.size());
    for (const auto& input : inputs) {
        writer.WriteBytes(input.previous.hash.data(), input.previous.hash.size());
        writer.WriteUint32(input.previous.index);
        writer.WriteVarBytes(input.script.GetBytes());
        writer.WriteUint32(input.sequence);
    }
    writer.WriteCompactSize(outputs.size());
    for (const auto& output : outputs) {
        writer.WriteUint64(output.value);
        writer.WriteVarBytes(output.script.GetBytes());
    }
    if (witness) {
        for (const auto& input : inputs) {
            // An input without a witness still writes a count of 0: the section carries no input
            // indexes, so stacks are matched to inputs by position alone.
            writer.WriteCompactSize(input.witness.size());
            for (const auto& item : input.witness) {
                writer.WriteVarBytes(item);
            }
        }
    }
    writer.WriteUint32(lock_time);
    return out;
}

std::string Transaction::ToHex(bool withWitness) const { return velkor::utils::ToHex(Serialize(withWitness)); }

size_t Transaction::SerializedSize(bool withWitness) const {
    const auto varBytes = [](size_t size) { return ByteWriter::CompactSizeLength(size) + size; };
    // The 8 is the version and the lock time, 4 bytes each.
    size_t size = 8 + ByteWriter::CompactSizeLength(inputs.size()) + ByteWriter::CompactSizeLength(outputs.size());
    for (const auto& input : inputs) {
        // 32 bytes of hash and 4 of index, then the script with its length, then the sequence. An
        // empty script gives 36 + 1 + 4 = 41, the minimum Parse relies on.
        size += 36 + varBytes(input.script.GetBytes().size()) + 4;
    }
    for (const auto& output : outputs) {
        size += 8 + varBytes(output.script.GetBytes().size());
    }
    if (withWitness && HasWitness()) {
        // The marker and flag bytes.
        size += 2;
        for (const auto& input : inputs) {
            size += ByteWriter::CompactSizeLength(input.witness.size());
            for (const auto& item : input.witness) {
                size += varBytes(item.size());
            }
        }
    }
    return size;
}

// Witnesses stay out of the hash, so adding or changing them leaves the id as it was.
Hash32 Transaction::Txid() const { return crypto::DoubleSha256(Serialize(false)); }

Hash32 Transaction::Wtxid() const { return crypto::DoubleSha256(Serialize(true)); }

uint64_t Transaction::Weight() const { return 3 * SerializedSize(false) + SerializedSize(true); }

// Adding 3 before the division rounds up: 113 bytes without witnesses and 222 with them weigh 3 *
// 113 + 222 = 561, and 564 / 4 = 141.
uint64_t Transaction::VirtualSize() const { return (Weight() + 3) / 4; }

bool Transaction::IsValid() const {
    if (inputs.empty() || outputs.empty()) {
        return false;
    }
    uint64_t total = 0;
    for (const auto& output : outputs) {
        // The single value is tested first; the sum then adds two numbers of at most kMaxMoney and
        // cannot wrap past the second test.
        if (output.value > kMaxMoney || total + output.value > kMaxMoney) {
            return false;
        }
        total += output.value;
    }
    return true;
}

std::optional<Transaction> Transaction::Parse(const Bytes& bytes) {
    ByteReader reader(bytes);
    Transaction tx;
    const auto version = reader.ReadUint32();
    if (!version) {
        return std::nullopt;
    }
    tx.version = *version;
    bool witness = false;
    // A leading zero is taken as the marker, never as a count, so a legacy form with no inputs
    // cannot be read.
    if (reader.PeekByte() == uint8_t{0}) {
        // An empty input list is how the marker byte reads in the legacy form; only the flag 1
        // is defined after it.
        if (reader.PeekByte(1) != uint8_t{1}) {
            return std::nullopt;
        }
        reader.ReadByte();
        reader.ReadByte();
        witness = true;
    }
    // Each input takes at least 41 bytes and each output 9, so a count the remaining bytes
    // cannot hold is refused before anything is reserved.
    const auto inputCount = reader.ReadCompactSize();
    // Dividing the remaining bytes, rather than multiplying the count, keeps a huge count from
    // overflowing the test. With 100 bytes left, 100 / 41 = 2, so a count of 3 is refused.
    if (!inputCount || *inputCount > reader.Remaining() / 41) {
        return std::nullopt;
    }
    tx.inputs.resize(static_cast<size_t>(*inputCount));
    for (auto& input : tx.inputs) {
        const auto hash = reader.ReadBytes(32);
        // Each read runs only if the one before it gave a value, so testing the last one covers
        // all four and makes the dereferences below valid. The conditions test presence: an index
        // of 0 does not break the chain.
        const auto index = hash ? reader.ReadUint32() : std::nullopt;
        auto script = index ? reader.ReadVarBytes() : std::nullopt;
        const auto sequence = script ? reader.ReadUint32() : std::nullopt;
        if (!sequence) {
            return std::nullopt;
        }
        // The hash keeps its wire order; it is reversed only for display.
        std::copy(hash->begin(), hash->end(), input.previous.hash.begin());
        input.previous.index = *index;
        input.script = Script(std::move(*script));
        input.sequence = *sequence;
    }
    const auto outputCount = reader.ReadCompactSize();
    // 9 is the 8-byte value and the one length byte of an empty script.
    if (!outputCount || *outputCount > reader.Remaining() / 9) {
        return std::nullopt;
    }
    tx.outputs.resize(static_cast<size_t>(*outputCount));
    for (auto& output : tx.outputs) {
        const auto value = reader.ReadUint64();
        auto script = value ? reader.ReadVarBytes() : std::nullopt;
        if (!script) {
            return std::nullopt;
        }
        output.value = *value;
        output.script = Script(std::move(*script));
    }
    if (witness) {
        for (auto& input : tx.inputs) {
            const auto count = reader.ReadCompactSize();
            // An item takes at least its own length byte, so there cannot be more items than bytes
            // left; this bounds the resize.
            if (!count || *count > reader.Remaining()) {
                return std::nullopt;
            }
            input.witness.resize(static_cast<size_t>(*count));
            for (auto& item : input.witness) {
                auto bytesRead = reader.ReadVarBytes();
                if (!bytesRead) {
                    return std::nullopt;
                }
                item = std::move(*bytesRead);
            }
        }
        // Serialize would write such a transaction in the legacy form, so accepting it would give
        // one transaction two encodings.
        if (!tx.HasWitness()) {
            return std::nullopt;
        }
    }
    const auto lockTime = reader.ReadUint32();
    // The lock time must end the input exactly; trailing bytes make the whole parse fail.
    if (!lockTime || !reader.AtEnd()) {
        return std::nullopt;
    }
    tx.lock_time = *lockTime;
    return tx;
}

std::optional<Transaction> Transaction::FromHex(const std::string& hex) {
    // Checked before decoding, so that FromHex gets only whole bytes of hex digits.
    if (hex.size() % 2 != 0 || !velkor::utils::IsPlainHex(hex)) {
        return std::nullopt;
    }
    return Parse(velkor::utils::FromHex(hex));
}

}  // namespace velkor::core::bitcoin::chain
