/*
 * Serialises values onto the end of a buffer that the caller owns, so the order of the calls is
 * the order of the fields. The variable-length writers build on the fixed ones: a compact size is
 * a marker byte plus an integer, and a byte string is a compact size plus its bytes.
 */
#include "core/bitcoin/chain/ByteWriter.h"

namespace velkor::core::bitcoin::chain {

void ByteWriter::WriteUint16(uint16_t value) {
    for (int i = 0; i < 2; ++i) {
        out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void ByteWriter::WriteUint32(uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void ByteWriter::WriteUint64(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// 252 takes the single byte FC, while 253 becomes FD FD 00: marker first, then the low byte.
void ByteWriter::WriteCompactSize(uint64_t value) {
    if (value < 0xFD) {
        WriteByte(static_cast<uint8_t>(value));
    } else if (value <= 0xFFFF) {
        WriteByte(0xFD);
        WriteUint16(static_cast<uint16_t>(value));
    } else if (value <= 0xFFFFFFFF) {
        WriteByte(0xFE);
        WriteUint32(static_cast<uint32_t>(value));
    } else {
        WriteByte(0xFF);
        WriteUint64(value);
    }
}

void ByteWriter::WriteBytes(const uint8_t* data, size_t size) {
    out_.insert(out_.end(), data, data + size);
}

void ByteWriter::WriteVarBytes(const Bytes& bytes) {
    WriteCompactSize(bytes.size());
    WriteBytes(bytes);
}

// Its thresholds must stay equal to those in WriteCompactSize, or computed lengths would differ
// from the bytes written.
size_t ByteWriter::CompactSizeLength(uint64_t value) {
    if (value < 0xFD) {
        return 1;
    }
    if (value <= 0xFFFF) {
        return 3;
    }
    return value <= 0xFFFFFFFF ? 5 : 9;
}

}  // namespace velkor::core::bitcoin::chain
