#pragma once

#include <cstdint>

namespace velkor::core::bitcoin::chain {

// Script operation codes. Codes 0x01 to 0x4b push that many following bytes.
enum class Opcode : uint8_t {
    OP_0 = 0x00,
    OP_PUSHDATA1 = 0x4c,
    OP_PUSHDATA2 = 0x4d,
    OP_PUSHDATA4 = 0x4e,
    OP_1NEGATE = 0x4f,
    OP_1 = 0x51,
    OP_2 = 0x52,
    OP_3 = 0x53,
    OP_16 = 0x60,
    OP_NOP = 0x61,
    OP_IF = 0x63,
    OP_NOTIF = 0x64,
    OP_ELSE = 0x67,
    OP_ENDIF = 0x68,
    OP_VERIFY = 0x69,
    OP_RETURN = 0x6a,
    OP_2DROP = 0x6d,
    OP_DROP = 0x75,
    OP_DUP = 0x76,
    OP_SWAP = 0x7c,
    OP_SIZE = 0x82,
    OP_EQUAL = 0x87,
    OP_EQUALVERIFY = 0x88,
    OP_RIPEMD160 = 0xa6,
    OP_SHA1 = 0xa7,
    OP_SHA256 = 0xa8,
    OP_HASH160 = 0xa9,
    OP_HASH256 = 0xaa,
    OP_CODESEPARATOR = 0xab,
    OP_CHECKSIG = 0xac,
    OP_CHECKSIGVERIFY = 0xad,
    OP_CHECKMULTISIG = 0xae,
    OP_CHECKMULTISIGVERIFY = 0xaf,
    OP_CHECKLOCKTIMEVERIFY = 0xb1,
    OP_CHECKSEQUENCEVERIFY = 0xb2,
    OP_CHECKSIGADD = 0xba,
};

// OP_1 .. OP_16 for 1 .. 16, OP_0 for 0. The value must not exceed 16.
constexpr Opcode SmallNumberOpcode(uint8_t value) {
    return value == 0 ? Opcode::OP_0 : static_cast<Opcode>(0x50 + value);
}

}  // namespace velkor::core::bitcoin::chain
