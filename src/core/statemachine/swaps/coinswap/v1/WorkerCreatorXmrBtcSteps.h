#pragma once

// Small steps the Monero/BTC-like handlers repeat: moving on from a step that is done, ending a
// track in its error, and refusing a step this version does not take.

#include "core/statemachine/IState.h"

#include <optional>
#include <string>

namespace velkor::core::statemachine::swaps::coinswap::v1::xmrbtc {

// A handler that moves to `next`, with the status text when given.
IState::Handler MoveOn(const char* next, std::optional<const char*> status = std::nullopt);
// A handler that logs the failure of the track ("<track> error"), saves and moves to
// "set-error-state".
IState::Handler EndTrackInError(const char* track);
// A handler for a step of the Monero/BTC-like swap that this version does not take: it logs the
// refusal and moves to `error`. It is only ever reached before either side locked a coin, since
// the steps that lock coins are among those refused.
IState::Handler NotInThisVersion(const char* error);

// Tells the views this side's swap started, finished or failed: the own trade side name in
// lower case followed by `suffix` ("maker-started", ...).
void SignalSideAction(IState& state, const std::string& suffix);

// True when this side's part of the record names a transaction of its own on a chain (any
// non-empty "...-txid" in its blockchain state): such a swap has coins to settle.
bool HasChainRecord(const IState& state);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::xmrbtc
