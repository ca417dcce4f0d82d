/*
 * Parses, writes and hashes 80-byte block headers and does the proof-of-work arithmetic on their
 * compact bits. Targets are big-endian arrays at the interface, become cpp_int for unbounded
 * arithmetic, and return through FromNumber, which needs a value below 2^256. RetargetBits chains
 * the steps: decode, scale, cap, encode. Comparing a hash with a target needs no big numbers, just
 * matching byte order.
 */
#include "core/bitcoin/chain/BlockHeader.h"

#include "core/bitcoin/chain/ByteReader.h"
#include "core/bitcoin/chain/ByteWriter.h"
#include "core/private/crypto/Crypto.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <stdexcept>

namespace velkor::core::bitcoin::chain {

namespace {

using boost::multiprecision::cpp_int;

constexpr size_t kHeaderSize = 80;

cpp_int ToNumber(const Target& bigEndian) {
    cpp_int number;
    boost::multiprecision::import_bits(number, bigEndian.begin(), bigEndian.end(), 8);
    return number;
}

// The caller keeps the number below 2^256.
Target FromNumber(const cpp_int& number) {
    Bytes digits;
    boost::multiprecision::export_bits(number, std::back_inserter(digits), 8);
    Target out{};
    // Right-aligns the exported bytes, which carry no leading zeros; the zero-filled array
    // supplies them. More than 32 bytes would start the copy before the array.
    std::copy(digits.begin(), digits.end(), out.end() - digits.size());
    return out;
}

const cpp_int& TwoTo256() {
    static const cpp_int value = cpp_int(1) << 256;
    return value;
}

}  // namespace

std::optional<BlockHeader> BlockHeader::Parse(const Bytes& bytes) {
    if (bytes.size() != kHeaderSize) {
        return std::nullopt;
    }
    ByteReader reader(bytes);
    BlockHeader header;
    // The fields add up to 4 + 32 + 32 + 4 + 4 + 4 = 80 bytes, so after the length check each read
    // has a value and can be dereferenced. The order must match Serialize.
    header.version = int32_t(*reader.ReadUint32());
    const Bytes previous = *reader.ReadBytes(32);
    std::copy(previous.begin(), previous.end(), header.previous.begin());
    const Bytes root = *reader.ReadBytes(32);
    std::copy(root.begin(), root.end(), header.merkle_root.begin());
    header.time = *reader.ReadUint32();
    header.bits = *reader.ReadUint32();
    header.nonce = *reader.ReadUint32();
    return header;
}

Bytes BlockHeader::Serialize() const {
    Bytes out;
    out.reserve(kHeaderSize);
    ByteWriter writer(out);
    writer.WriteUint32(uint32_t(version));
    writer.WriteBytes(previous.data(), previous.size());
    writer.WriteBytes(merkle_root.data(), merkle_root.size());
    writer.WriteUint32(time);
    writer.WriteUint32(bits);
    writer.WriteUint32(nonce);
    return out;
}

Hash32 BlockHeader::Hash() const { return crypto::DoubleSha256(Serialize()); }

std::optional<Target> TargetFromBits(uint32_t bits) {
    // The top byte is a length in bytes, the low 23 bits a mantissa. 0x1d00ffff has size 29 and
    // word 0xffff, giving 0xffff shifted left by 208 bits.
    const uint32_t size = bits >> 24;
    uint32_t word = bits & 0x007fffff;
    cpp_int target;
    if (size <= 3) {
        // Short sizes cut low mantissa bytes: 0x01123456 leaves 0x12. `word` itself is shifted
        // because the sign and overflow tests use what remains.
        word >>= 8 * (3 - size);
        target = word;
    } else {
        target = cpp_int(word) << (8 * (size - 3));
    }
    const bool negative = word != 0 && (bits & 0x00800000) != 0;
    // A one-byte mantissa still fits at size 34, since 31 bytes of shift plus one make 32; two
    // bytes fit up to size 33 and three up to 32. This must be tested before FromNumber.
    const bool overflow = word != 0 && (size > 34 || (word > 0xff && size > 33) || (word > 0xffff && size > 32));
    if (negative || overflow || target == 0) {
        return std::nullopt;
    }
    return FromNumber(target);
}

uint32_t BitsFromTarget(const Target& target) {
    const cpp_int number = ToNumber(target);
    // Rounds the bit length up to whole bytes: 0x80 has its top bit at 7, so (7 + 8) / 8 = 1. Zero
    // is handled apart because msb throws for it.
    uint32_t size = number == 0 ? 0 : uint32_t((boost::multiprecision::msb(number) + 8) / 8);
    uint32_t compact = 0;
    if (size <= 3) {
        compact = uint32_t(number) << (8 * (3 - size));
    } else {
        compact = uint32_t(number >> (8 * (size - 3)));
    }
    // The mantissa is signed: a top bit set would read back as negative, so it moves a byte down.
    if ((compact & 0x00800000) != 0) {
        // For target 0x80, size 1 and compact 0x800000 become size 2 and 0x008000, so the result
        // is 0x02008000.
        compact >>= 8;
        ++size;
    }
    return compact | (size << 24);
}

bool HashMeetsTarget(const Hash32& hash, const Target& target) {
    Target number{};
    // The hash has its least significant byte first, so it is reversed before the arrays can
    // compare as numbers.
    std::reverse_copy(hash.begin(), hash.end(), number.begin());
    return number <= target;
}

ChainWork WorkFromTarget(const Target& target) {
    const cpp_int work = TwoTo256() / (ToNumber(target) + 1);
    // A zero target gives exactly 2^256, one past what 256 bits hold; no decodable bits give it.
    return ChainWork(FromNumber(work >= TwoTo256() ? TwoTo256() - 1 : work));
}

uint32_t RetargetBits(uint32_t lastBits, int64_t actualTimespan, int64_t targetTimespan, uint32_t powLimitBits) {
    if (targetTimespan <= 0) {
        throw std::runtime_error("invalid timespan");
    }
    const auto last = TargetFromBits(lastBits);
    const auto limit = TargetFromBits(powLimitBits);
    if (!last || !limit) {
        throw std::runtime_error("invalid bits");
    }
    // With a target timespan of 400 the result stays within 100 to 1600. The clamp also removes
    // negative timespans, so `next` cannot become negative.
    const int64_t timespan = std::clamp(actualTimespan, targetTimespan / 4, targetTimespan * 4);
    // Multiplying before dividing loses only the final remainder.
    cpp_int next = ToNumber(*last) * timespan / targetTimespan;
    const cpp_int cap = ToNumber(*limit);
    if (next > cap) {
        next = cap;
    }
    return BitsFromTarget(FromNumber(next));
}

}  // namespace velkor::core::bitcoin::chain
