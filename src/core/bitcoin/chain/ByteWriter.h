#pragma once

#include "core/bitcoin/chain/Bytes.h"

#include <cstddef>
#include <cstdint>

namespace velkor::core::bitcoin::chain {

// Appends values in the wire encoding: little-endian integers and compact-size prefixes.
class ByteWriter {
public:
    explicit ByteWriter(Bytes& out) : out_(out) {}

    void WriteByte(uint8_t value) { out_.push_back(value); }
    void WriteUint16(uint16_t value);
    void WriteUint32(uint32_t value);
    void WriteUint64(uint64_t value);
    // The shortest compact-size form of the count.
    void WriteCompactSize(uint64_t value);
    void WriteBytes(const uint8_t* data, size_t size);
    void WriteBytes(const Bytes& bytes) { WriteBytes(bytes.data(), bytes.size()); }
    // The compact-size length followed by the bytes.
    void WriteVarBytes(const Bytes& bytes);

    // Bytes of the compact-size form of the count.
    static size_t CompactSizeLength(uint64_t value);

private:
    Bytes& out_;
};

}  // namespace velkor::core::bitcoin::chain
