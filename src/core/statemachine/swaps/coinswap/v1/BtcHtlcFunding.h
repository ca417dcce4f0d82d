#pragma once

// The funding of a BTC-like hash-time-locked script by the side that gives the BTC-like coin,
// whichever pair the swap is: the fund is recorded before it leaves, sent, and announced to the
// counterparty once it has its confirmations. The pairs differ only in their state names, in the
// peer action of the notice, in when it is too late to fund and in the lock length of a second
// funder, which the track carries.

#include "core/statemachine/IState.h"

#include <cstdint>
#include <functional>

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

struct HtlcFundTrack {
    const char* wait_confirm = nullptr;   // where a sent fund waits for its confirmations
    const char* wait_verify = nullptr;    // where a confirmed fund waits for the peer's verdict
    const char* error = nullptr;          // the funding's error state
    const char* notice_action = nullptr;  // the peer action that announces the confirmed fund
    const char* verdict_action = nullptr; // the peer action of the counterparty's verdict on it
    const char* alice_verified = nullptr; // Alice's next once verified: she funded first and waits
    const char* bob_verified = nullptr;   // Bob's next once verified: both are funded
    const char* refund = nullptr;         // the refund, once this side's lock time has passed
    // Whether this side's time to lock coins has run out (asked before anything new is built), and
    // what the track does then.
    std::function<bool(IState&)> too_late;
    std::function<bool(IState&)> give_up;
    // Whether this side's own lock time has passed.
    std::function<bool(IState&)> own_lock_passed;
    // Bob funds second: his lock counts this many seconds from the attempt that broadcasts.
    std::function<int64_t(IState&)> second_lock_seconds;
    // The confirmations the fund needs before it is announced.
    std::function<int64_t(IState&)> required_confirmations;
};

// One step of sending this side's fund: a recorded fund not known to be out is settled first
// (found on the server or sent again), whatever the time; otherwise, when not too late, a fund is
// built, recorded and broadcast, at most once every 10 seconds. Moves to `wait_confirm` once the
// network has it; false while it tries again.
bool SendHtlcFund(IState& state, const HtlcFundTrack& track);

// One look, at most every 30 seconds, at this side's sent fund: with its confirmations it is
// announced to the counterparty and the track moves to `wait_verify`; a fund whose inputs went
// elsewhere before it was known moves to `error`; one that waits too long is lifted by a child.
bool WaitHtlcFundConfirm(IState& state, const HtlcFundTrack& track);

// One look at the counterparty's verdict on this side's confirmed fund: "verified" moves Alice to
// `alice_verified` and Bob to `bob_verified`, any other verdict turns to `refund` (taken at this
// side's lock), each verdict confirmed to the peer first; an unreadable one moves to `error`. A
// verdict that never comes does not hold the coins: once this side's own lock time has passed the
// track turns to `refund`, before any queued verdict is looked at.
bool WaitHtlcFundVerdict(IState& state, const HtlcFundTrack& track);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
