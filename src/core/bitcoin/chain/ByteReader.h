#pragma once

#include "core/bitcoin/chain/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velkor::core::bitcoin::chain {

// Reads wire values from untrusted bytes. Every read checks the remaining length first and gives
// no value (and reads nothing) when the bytes run out, so no length taken from the input can make
// it read past the end or reserve more memory than the input holds.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const Bytes& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    size_t Remaining() const { return size_ - position_; }
    bool AtEnd() const { return position_ == size_; }
    // The next byte without consuming it.
    std::optional<uint8_t> PeekByte(size_t offset = 0) const;

    std::optional<uint8_t> ReadByte();
    std::optional<uint16_t> ReadUint16();
    std::optional<uint32_t> ReadUint32();
    std::optional<uint64_t> ReadUint64();
    // Only the shortest form is accepted: a longer encoding of a small count is refused, so one
    // transaction has one byte form.
    std::optional<uint64_t> ReadCompactSize();
    std::optional<Bytes> ReadBytes(size_t count);
    // A compact-size length and that many bytes.
    std::optional<Bytes> ReadVarBytes();

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

}  // namespace velkor::core::bitcoin::chain
