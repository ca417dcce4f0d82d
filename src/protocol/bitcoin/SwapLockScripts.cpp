#include "protocol/bitcoin/SwapLockScripts.h"

#include <algorithm>
#include <stdexcept>

namespace velkor::protocol::bitcoin {

namespace {

constexpr uint8_t OP_1 = 0x51;
constexpr uint8_t OP_2 = 0x52;
constexpr uint8_t OP_IF = 0x63;
constexpr uint8_t OP_ELSE = 0x67;
constexpr uint8_t OP_ENDIF = 0x68;
constexpr uint8_t OP_DROP = 0x75;
constexpr uint8_t OP_EQUALVERIFY = 0x88;
constexpr uint8_t OP_SHA256 = 0xa8;
constexpr uint8_t OP_CHECKSIG = 0xac;
constexpr uint8_t OP_CHECKMULTISIG = 0xae;
constexpr uint8_t OP_CHECKSEQUENCEVERIFY = 0xb2;

constexpr uint32_t kDisableFlag = 1u << 31;

using Bytes = SwapLockScripts::Bytes;

// A direct push: every item of these scripts is shorter than 76 bytes.
void Push(Bytes& script, const Bytes& data) {
    script.push_back(static_cast<uint8_t>(data.size()));
    script.insert(script.end(), data.begin(), data.end());
}

void CheckKeys(const SwapLockScripts::Keys& keys) {
    const auto isKey = [](const Bytes& key) { return key.size() == 33; };
    if (keys.secretHash.size() != 32 || !isKey(keys.aliceRedeem) || !isKey(keys.bobRedeem) ||
        !isKey(keys.aliceRefund) || !isKey(keys.bobRefund)) {
        throw std::invalid_argument("invalid script key");
    }
}

// Pushes the relative lock as the check reads it: its three low bytes as a script number in the
// shortest form the nodes relay. For every lock in units of 512 seconds that is the three bytes
// themselves (the type flag fills the top byte); a small count of blocks shrinks to fewer bytes,
// down to OP_1..OP_16. A lock that waits for nothing (count zero, or the disable flag) would give
// the time-locked branch away at once.
void PushRelativeLock(Bytes& script, uint32_t locktime) {
    if ((locktime & 0xFFFF) == 0 || (locktime & kDisableFlag) != 0) {
        throw std::invalid_argument("invalid relative lock");
    }
    Bytes number = SwapLockScripts::LocktimeToBytes(locktime, false);
    while (number.size() > 1 && number.back() == 0 && (number[number.size() - 2] & 0x80) == 0) {
        number.pop_back();
    }
    if ((number.back() & 0x80) != 0) {
        number.push_back(0);
    }
    if (number.size() == 1 && number[0] <= 16) {
        script.push_back(static_cast<uint8_t>(OP_1 - 1 + number[0]));
        return;
    }
    Push(script, number);
}

void PushTwoOfTwo(Bytes& script, const Bytes& alice, const Bytes& bob) {
    script.push_back(OP_2);
    Push(script, alice);
    Push(script, bob);
    script.push_back(OP_2);
    script.push_back(OP_CHECKMULTISIG);
}

}  // namespace

Bytes SwapLockScripts::LocktimeToBytes(uint32_t value, bool reversed) {
    Bytes bytes = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16)};
    if (reversed) {
        std::reverse(bytes.begin(), bytes.end());
    }
    return bytes;
}

Bytes SwapLockScripts::Lock(const Keys& keys, uint32_t locktime1) {
    CheckKeys(keys);
    Bytes script;
    script.push_back(OP_IF);
    script.push_back(OP_SHA256);
    Push(script, keys.secretHash);
    script.push_back(OP_EQUALVERIFY);
    PushTwoOfTwo(script, keys.aliceRedeem, keys.bobRedeem);
    script.push_back(OP_ELSE);
    PushRelativeLock(script, locktime1);
    script.push_back(OP_CHECKSEQUENCEVERIFY);
    script.push_back(OP_DROP);
    PushTwoOfTwo(script, keys.aliceRefund, keys.bobRefund);
    script.push_back(OP_ENDIF);
    return script;
}

Bytes SwapLockScripts::Cancel(const Keys& keys, uint32_t locktime2) {
    CheckKeys(keys);
    Bytes script;
    script.push_back(OP_IF);
    PushTwoOfTwo(script, keys.aliceRefund, keys.bobRefund);
    script.push_back(OP_ELSE);
    PushRelativeLock(script, locktime2);
    script.push_back(OP_CHECKSEQUENCEVERIFY);
    script.push_back(OP_DROP);
    Push(script, keys.bobRedeem);
    script.push_back(OP_CHECKSIG);
    script.push_back(OP_ENDIF);
    return script;
}

}  // namespace velkor::protocol::bitcoin
