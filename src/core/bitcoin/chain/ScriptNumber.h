#pragma once

// Script numbers: the little-endian sign-magnitude integers that script operations such as
// OP_CHECKLOCKTIMEVERIFY read from the stack. The top bit of the last byte is the sign, so a
// value whose top magnitude bit is set takes an extra 0x00 (or 0x80) byte.

#include "core/bitcoin/chain/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velkor::core::bitcoin::chain {

// The minimal encoding of the value: empty for zero, no superfluous high byte. A lock time from
// 2^31 on takes five bytes (four magnitude bytes and a 0x00 sign byte).
Bytes EncodeScriptNumber(int64_t value);

// The value of a stack item read as a script number, as the script interpreter reads it: no
// value when the item is longer than `maxSize` bytes (4 for arithmetic, 5 for the lock-time
// checks), or, when `requireMinimal` is set, when it is not the minimal encoding.
std::optional<int64_t> DecodeScriptNumber(const Bytes& item, size_t maxSize, bool requireMinimal);

// Whether a stack item is true where a script branches on it (OP_IF) or checks it, as every node
// judges it in a block: any byte that is not zero makes it true, except a last byte of 0x80 after
// zeros (negative zero). Nodes relay a witness version 0 spend only with a branch selector of
// exactly 0x01 or empty, but that is their relay policy: a miner may mine any true or false item.
bool StackItemIsTrue(const Bytes& item);

}  // namespace velkor::core::bitcoin::chain
