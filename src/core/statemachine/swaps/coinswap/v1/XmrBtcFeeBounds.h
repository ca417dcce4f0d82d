#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The bounds of the fees of the BTC-like spends of a Monero/BTC-like swap: the redeem and the
// cancel of Alice's lock, and the refund and the punish of the cancel's output. Alice names the
// four fees and both sides sign spends that pay them, so each side holds them to its own view of
// the network before it locks anything. A fee taken as named could leave a spend that no node
// relays, or one so far below the going rate that the other side's time-locked spend overtakes
// it, or take the output the spend pays almost or wholly to the miners, which removes that way
// out of the swap.
//
// Fee rates are in smallest units per 1000 virtual bytes, as the accounts estimate them.
class XmrBtcFeeBounds {
public:
    // The lowest rate nodes relay by default.
    static constexpr uint64_t kMinRelayRate = 1000;
    // The floor is also this share (percent) of this side's own estimate: honest servers estimate
    // differently and the peer asked its own a moment earlier, so an exact match would refuse
    // honest swaps, while a fee under half of the going rate may not confirm before the peer's
    // time-locked spend is valid.
    static constexpr uint64_t kFloorPercentOfEstimate = 50;
    // A fee takes at most this share (percent) of the value its spend takes.
    static constexpr uint64_t kCeilingPercent = 5;
    // The highest dust limit of an output a spend pays to: a witness script hash or taproot
    // output at the network's dust relay rate (a witness key hash output's is 294).
    static constexpr uint64_t kDustLimit = 330;
    // What each spend pays out is at least this many times the dust limit.
    static constexpr uint64_t kDustMargin = 10;

    // One value for each spend: its fee, or its virtual size.
    struct Spends {
        uint64_t redeem = 0;
        uint64_t cancel = 0;
        uint64_t refund = 0;
        uint64_t punish = 0;
    };

    // The virtual sizes of the spends on the chain of a BTC-like coin of `coinType`.
    static Spends Vsizes(int32_t coinType);
    // The fees of spends of `vsizes` at `rate`, rounded up; the redeem's and the refund's raised
    // where rounding left them a lower rate than the cancel's and the punish's.
    static Spends FeesAt(uint64_t rate, const Spends& vsizes);

    // The lowest fee of a spend of `vsize` virtual bytes for a side whose own estimate is
    // `ownRate`: at the relay rate or the estimate's share, whichever is higher, rounded up.
    static uint64_t Floor(uint64_t vsize, uint64_t ownRate);
    // The lowest fee of the redeem of `vsize` virtual bytes: at the relay rate or this side's
    // whole estimate `ownRate`, whichever is higher, rounded up. Bob's redeem shows his key share
    // while it waits in the pool, so it must not wait there long.
    static uint64_t RedeemFloor(uint64_t vsize, uint64_t ownRate);
    // Whether a spend paying `fee` for `vsize` pays a higher rate than one paying `otherFee` for
    // `otherVsize`.
    static bool PaysHigherRate(uint64_t fee, uint64_t vsize, uint64_t otherFee, uint64_t otherVsize);
    // The highest fee of a spend that takes `value`.
    static uint64_t Ceiling(uint64_t value);
    // The least a spend may pay out.
    static uint64_t LeastOutput();

    // Nothing when every fee of a swap that locks `locked` lies within its bounds for spends of
    // `vsizes` and the cancel pays no higher a rate than the redeem; otherwise the text of the
    // first rule broken, naming the spend, its fee and the bound. The refund and the punish spend
    // what the cancel leaves of the lock. The redeem and the cancel spend the same output, and a
    // node that keeps the higher-paying of two conflicting spends would mine a cancel that
    // outbids a redeem waiting in its pool, after which Alice holds Bob's share and the cancel.
    static std::optional<std::string> Check(uint64_t locked, const Spends& fees, const Spends& vsizes,
                                            uint64_t ownRate);
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
