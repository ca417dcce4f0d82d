#pragma once

// The two witness scripts that hold Alice's BTC-like coins in a Monero/BTC-like swap. Both peers
// build them from the same agreed values, and the scripts' SHA-256 makes the addresses the coins
// go to, so the bytes must never change.
//
// The lock script holds the fund transaction's output: the secret and both redeem keys take it
// (the redeem), or, once the first relative lock has passed since its block, both refund keys (the
// cancel). The cancel script holds the cancel transaction's output: both refund keys take it (the
// refund), or, once the second relative lock has passed since the cancel's block, Bob's redeem key
// alone (the punish). In every multisignature Alice's key comes first.

#include <cstdint>
#include <vector>

namespace velkor::protocol::bitcoin {

class SwapLockScripts {
public:
    using Bytes = std::vector<uint8_t>;

    // What both peers agree on: the SHA-256 of Alice's secret and the four 33-byte compressed
    // public keys.
    struct Keys {
        Bytes secretHash;
        Bytes aliceRedeem;
        Bytes bobRedeem;
        Bytes aliceRefund;
        Bytes bobRefund;
    };

    // The three low bytes of a relative lock, least significant first (reversed when asked): the
    // push of every lock in units of 512 seconds.
    static Bytes LocktimeToBytes(uint32_t value, bool reversed);

    // The lock script: 186 bytes with keys and hash of the stated sizes and a lock in units of
    // 512 seconds. Throws
    // std::invalid_argument "invalid script key" for a hash that is not 32 bytes or a key that is
    // not 33, and "invalid relative lock" for a lock whose count is zero or that is disabled:
    // such a script would let the cancel race the redeem.
    static Bytes Lock(const Keys& keys, uint32_t locktime1);
    // The cancel script: 115 bytes. Throws as Lock; a lock of zero would let Bob punish at once.
    static Bytes Cancel(const Keys& keys, uint32_t locktime2);
};

}  // namespace velkor::protocol::bitcoin
