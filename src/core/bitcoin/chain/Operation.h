#pragma once

#include "core/bitcoin/chain/Bytes.h"
#include "core/bitcoin/chain/Opcode.h"

#include <cstdint>

namespace velkor::core::bitcoin::chain {

// One script operation: an opcode, and for the push opcodes the bytes it pushes.
class Operation {
public:
    // A plain opcode. A push opcode given here pushes nothing (OP_0) or is written without data.
    explicit Operation(Opcode code) : code_(code) {}

    // The shortest push of the bytes: OP_0 for none, OP_1..OP_16 and OP_1NEGATE for the single
    // bytes 1..16 and 0x81, a direct push up to 75 bytes, then OP_PUSHDATA1/2/4.
    static Operation Push(const Bytes& data);
    // The shortest push of a script number (minimal little-endian with a sign bit).
    static Operation PushNumber(int64_t value);
    // A push with the opcode given as it stands (for parsing); the data length must fit it.
    static Operation FromParts(Opcode code, Bytes data) { return Operation(code, std::move(data)); }

    Opcode Code() const { return code_; }
    const Bytes& Data() const { return data_; }
    // True for OP_0, the direct pushes, OP_PUSHDATA1/2/4, OP_1NEGATE and OP_1..OP_16.
    bool IsPush() const;

    // Appends the wire form: opcode, length field of the OP_PUSHDATA forms, data.
    void AppendTo(Bytes& out) const;

    bool operator==(const Operation& other) const = default;

private:
    Operation(Opcode code, Bytes data) : code_(code), data_(std::move(data)) {}

    Opcode code_;
    Bytes data_;
};

}  // namespace velkor::core::bitcoin::chain
