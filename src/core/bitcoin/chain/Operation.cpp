/*
 * Chooses the shortest opcode for pushed data and writes operations in wire form. The opcode
 * picked by Push decides which length field AppendTo emits, so the two must agree on the size
 * limits.
 */
#include "core/bitcoin/chain/Operation.h"

#include "core/bitcoin/chain/ByteWriter.h"
#include "core/bitcoin/chain/ScriptNumber.h"

namespace velkor::core::bitcoin::chain {

Operation Operation::Push(const Bytes& data) {
    if (data.empty()) {
        return Operation(Opcode::OP_0);
    }
    if (data.size() == 1 && data[0] >= 1 && data[0] <= 16) {
        return Operation(SmallNumberOpcode(data[0]));
    }
    // 0x81 is -1 as a script number: magnitude 1 with the sign bit set.
    if (data.size() == 1 && data[0] == 0x81) {
        return Operation(Opcode::OP_1NEGATE);
    }
    // The opcode itself is the length here: 20 bytes give opcode 0x14, and AppendTo adds no length
    // field.
    if (data.size() <= 75) {
        return Operation(static_cast<Opcode>(data.size()), data);
    }
    if (data.size() <= 0xFF) {
        return Operation(Opcode::OP_PUSHDATA1, data);
    }
    if (data.size() <= 0xFFFF) {
        return Operation(Opcode::OP_PUSHDATA2, data);
    }
    return Operation(Opcode::OP_PUSHDATA4, data);
}

Operation Operation::PushNumber(int64_t value) {
    // Push gives the small-number opcodes for 0, -1 and 1..16.
    return Push(EncodeScriptNumber(value));
}

bool Operation::IsPush() const {
    const auto code = static_cast<uint8_t>(code_);
    // 0x50 lies between OP_1NEGATE (0x4f) and OP_1 (0x51) but is a reserved opcode that pushes
    // nothing.
    return code <= static_cast<uint8_t>(Opcode::OP_16) && code != 0x50;
}

void Operation::AppendTo(Bytes& out) const {
    ByteWriter writer(out);
    writer.WriteByte(static_cast<uint8_t>(code_));
    switch (code_) {
    case Opcode::OP_PUSHDATA1:
        writer.WriteByte(static_cast<uint8_t>(data_.size()));
        break;
    case Opcode::OP_PUSHDATA2:
        writer.WriteUint16(static_cast<uint16_t>(data_.size()));
        break;
    case Opcode::OP_PUSHDATA4:
        writer.WriteUint32(static_cast<uint32_t>(data_.size()));
        break;
    default:
        break;
    }
    // Empty for plain opcodes, so those are written as a single byte.
    writer.WriteBytes(data_);
}

}  // namespace velkor::core::bitcoin::chain
