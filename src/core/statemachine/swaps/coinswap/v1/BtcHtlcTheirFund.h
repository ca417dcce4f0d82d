#pragma once

// The check of the counterparty's BTC-like hash-time-locked script by the side that receives the
// BTC-like coin, whichever pair the swap is: the counterparty's notice of its confirmed fund, then
// the fund read from the chain (its output pays exactly the script built from the agreed terms,
// the traded amount, with its confirmations) and the verdict sent back. The pairs differ in their
// state names and notices, and in their lock times, which the track carries.

#include "core/statemachine/IState.h"

#include <cstdint>
#include <functional>

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

struct HtlcTheirFund {
    const char* verify = nullptr;          // where the announced fund is checked
    const char* error = nullptr;           // the funding's error state
    const char* alice_verified = nullptr;  // Alice's next once the fund is sound: both are funded
    const char* notice_action = nullptr;   // the counterparty's notice of its confirmed fund
    const char* verdict_action = nullptr;  // this side's verdict on it
    // Bob's move once the fund is sound: to his own funding.
    std::function<bool(IState&)> bob_verified;
    // Alice's lock has passed (she funded first): her refund.
    std::function<bool(IState&)> own_lock_passed;
    std::function<bool(IState&)> refund;
    // Bob has locked nothing and it is too late to lock: the end without a swap.
    std::function<bool(IState&)> too_late;
    std::function<bool(IState&)> give_up;
    // Where Bob, who has locked nothing, ends without a swap once he refused the fund.
    const char* end = nullptr;
    // Alice's check of Bob's lock against hers and against now, before she relies on it.
    std::function<bool(IState&)> lock_sound;
};

// One look at the counterparty's notice of its confirmed fund: Alice refunds once her lock has
// passed and Bob gives up once it is too late to fund, before the queue is looked at. A notice
// under another lock of Alice's than the agreed one is refused; otherwise the fund is kept and the
// track moves to `verify`.
bool TakeHtlcFundNotice(IState& state, const HtlcTheirFund& track);

// One check, at most every 10 seconds, of the counterparty's announced fund on its chain. The
// same time limits as the notice's apply while the fund lacks its confirmations; then the verdict
// is final and sent to the counterparty: Alice moves to `alice_verified`, Bob to his funding. A
// refusal is no fault of this side: Alice turns to her `refund`, Bob ends at `end`; `error` is left
// for this side's own faults.
bool VerifyHtlcFund(IState& state, const HtlcTheirFund& track);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
