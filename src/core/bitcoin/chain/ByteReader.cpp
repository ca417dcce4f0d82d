/*
 * Decodes little-endian integers, compact sizes and byte runs from a buffer it does not own, which
 * must outlive the reader. The fixed-width reads share one template that advances the cursor by
 * reference, and the compound reads are built from them.
 */
#include "core/bitcoin/chain/ByteReader.h"

namespace velkor::core::bitcoin::chain {

namespace {

template <typename T>
std::optional<T> ReadLittleEndian(const uint8_t* data, size_t size, size_t& position) {
    // Subtracting cannot wrap because the position never passes the size, whereas adding to the
    // position could overflow.
    if (size - position < sizeof(T)) {
        return std::nullopt;
    }
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        // The first byte is the lowest: 34 12 reads as 0x1234.
        value |= static_cast<T>(static_cast<T>(data[position + i]) << (8 * i));
    }
    position += sizeof(T);
    return value;
}

}  // namespace

std::optional<uint8_t> ByteReader::PeekByte(size_t offset) const {
    if (Remaining() <= offset) {
        return std::nullopt;
    }
    return data_[position_ + offset];
}

std::optional<uint8_t> ByteReader::ReadByte() { return ReadLittleEndian<uint8_t>(data_, size_, position_); }
std::optional<uint16_t> ByteReader::ReadUint16() { return ReadLittleEndian<uint16_t>(data_, size_, position_); }
std::optional<uint32_t> ByteReader::ReadUint32() { return ReadLittleEndian<uint32_t>(data_, size_, position_); }
std::optional<uint64_t> ByteReader::ReadUint64() { return ReadLittleEndian<uint64_t>(data_, size_, position_); }

std::optional<uint64_t> ByteReader::ReadCompactSize() {
    const auto first = ReadByte();
    if (!first) {
        return std::nullopt;
    }
    if (*first < 0xFD) {
        return *first;
    }
    if (*first == 0xFD) {
        const auto value = ReadUint16();
        // FD 10 00 would mean 16, which fits in one byte, so it is refused; FD FD 00, or 253, is
        // the smallest count accepted here.
        return value && *value >= 0xFD ? std::optional<uint64_t>(*value) : std::nullopt;
    }
    if (*first == 0xFE) {
        const auto value = ReadUint32();
        return value && *value > 0xFFFF ? std::optional<uint64_t>(*value) : std::nullopt;
    }
    const auto value = ReadUint64();
    return value && *value > 0xFFFFFFFF ? value : std::nullopt;
}

std::optional<Bytes> ByteReader::ReadBytes(size_t count) {
    if (Remaining() < count) {
        return std::nullopt;
    }
    Bytes bytes(data_ + position_, data_ + position_ + count);
    position_ += count;
    return bytes;
}

std::optional<Bytes> ByteReader::ReadVarBytes() {
    const auto length = ReadCompactSize();
    // Compares the full 64-bit length before the cast, so a 32-bit size_t cannot truncate a huge
    // length into a small one that passes.
    if (!length || *length > Remaining()) {
        return std::nullopt;
    }
    return ReadBytes(static_cast<size_t>(*length));
}

}  // namespace velkor::core::bitcoin::chain
