#pragma once

// The redeem of the counterparty's BTC-like hash-time-locked script with the secret, and the
// search for the secret in the counterparty's redeem of this side's own script, whichever pair
// the swap is. The pairs differ in their state names and notices, and in their lock times, which
// the track carries.

#include "core/statemachine/IState.h"
#include "core/swaps/coinswap/Role.h"

#include <functional>

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

struct HtlcRedeemTrack {
    const char* send = nullptr;          // the redeem of the counterparty's script
    const char* wait_confirm = nullptr;  // its confirmations
    const char* success = nullptr;
    const char* error = nullptr;
    const char* scan = nullptr;          // the search for the secret on the chain of this side's script
    const char* wait = nullptr;          // the wait for the counterparty's notice of its redeem
    const char* notice = nullptr;        // this side's notice of its confirmed redeem
    const char* their_notice = nullptr;  // the counterparty's notice of its redeem of this side's script
    // This side's refund of its own lock.
    std::function<bool(IState&)> refund;
    std::function<bool(IState&, velkor::core::swaps::coinswap::Role)> lock_passed;
    // Whether Bob's lock leaves Alice's redeem time to be mined.
    std::function<bool(IState&)> redeem_time_left;
};

// One step of the redeem: the recorded one again while it is not known out, else a new one; a
// redeem whose time is over (this side's lock, or for Alice Bob's) is given up for the refund
// unless the counterparty took this side's script already. A refused redeem is explained by the
// chain: the counterparty took its script back (refund, or nothing left) or an earlier redeem of
// this side is out. Moves to `wait_confirm` once the network has it.
bool SendHtlcRedeem(IState& state, const HtlcRedeemTrack& track);
// One look at the sent redeem: `success` with its confirmations (the counterparty is told), a fee
// bump when it is stuck, the refund when the counterparty took its script back.
bool WaitHtlcRedeemConfirm(IState& state, const HtlcRedeemTrack& track);
// Bob's search of his own script's spends for Alice's redeem and its secret: `send` once found,
// else `wait` (or his refund once his lock has passed).
bool ScanHtlcRedeem(IState& state, const HtlcRedeemTrack& track);
// Bob's wait for Alice's notice of her redeem. The txid it names is kept as her claim and looked
// up on the chain: only a spend of his contract that shows the secret is taken. A scan every 10
// minutes without it (an unreadable notice counts as none), his refund once his lock has passed.
bool WaitHtlcRedeemNotice(IState& state, const HtlcRedeemTrack& track);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
