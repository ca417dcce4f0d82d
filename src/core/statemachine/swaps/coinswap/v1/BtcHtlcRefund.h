#pragma once

// The refund of this side's BTC-like hash-time-locked script at its lock time, whichever pair the
// swap is. The pairs differ only in the names of their states.

#include "core/statemachine/IState.h"

#include <cstdint>

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

struct HtlcRefundTrack {
    const char* wait_confirm = nullptr;  // where a sent refund waits for its confirmations
    const char* success = nullptr;       // the refund confirmed
    const char* error = nullptr;         // the refund's error state
    const char* redeem = nullptr;        // the counterparty took the script with the secret: redeem its side
    // The confirmations the refund needs.
    int64_t required_confirmations = 0;
};

// One step, at most every 10 seconds, of refunding: the chain is asked first who spent the
// script; a redeem that shows the secret sends the track to `redeem`, a refund of an earlier
// attempt is taken as sent; otherwise the recorded refund is sent again or, once this side's lock
// time has passed, a new one built, recorded and sent. Moves to `wait_confirm` once the network
// has it.
bool SendHtlcRefund(IState& state, const HtlcRefundTrack& track);

// One look, at most every 30 seconds, at the sent refund. The chain is asked first who spent the
// script: a redeem that shows the secret (one that took the refund's place in the mempool, or was
// mined instead) sends the track to `redeem` and no refund is sent again; a refund of an earlier
// attempt becomes the recorded one. Then `success` once the refund has its confirmations; one the
// server no longer knows is sent again, one that waits too long is sent again with a higher fee.
bool WaitHtlcRefundConfirm(IState& state, const HtlcRefundTrack& track);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
