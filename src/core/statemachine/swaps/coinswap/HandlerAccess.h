#pragma once

// The three things every swap handler needs from the state it runs in, and the small steps
// handlers of every pair repeat.

#include "core/statemachine/IState.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace velkor::core::swaps::coinswap {
class CoinSwap;
}
namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::accounts {
class IAccount;
}

namespace velkor::core::statemachine::swaps::coinswap {

class Context;
class StateContextHelper;

// The shared context of the state's machine; throws std::runtime_error "invalid context" when
// the state has none.
Context& ContextOf(const IState& state);
// The swap record; throws "invalid swap" when the context holds none.
velkor::core::swaps::coinswap::CoinSwap& SwapOf(const IState& state);
// The helper; throws "invalid state context helper" when the state has none.
StateContextHelper& HelperOf(const IState& state);

// The identity of the wallet the swap runs in; empty without a wallet.
std::string WalletIdOf(const IState& state);
// The first account of the wallet, in its order, whose coin has the uid of `coin`; null when the
// wallet has none (or there is no wallet or coin).
velkor::core::accounts::IAccount* AccountOf(const IState& state,
                                            const std::shared_ptr<velkor::core::coins::Coin>& coin);

// Appends a step-log entry of the kind with the text and no pairs, stamped with the swap clock.
void AppendSwapLog(velkor::core::swaps::coinswap::CoinSwap& swap, int32_t kind, const std::string& text);
// Saves the record and tells the views it changed.
void SaveAndSignal(const IState& state, velkor::core::swaps::coinswap::CoinSwap& swap);
// Logs a handler's failure on the main channel with the name of the state it ran in and its
// cause: the text of a std::exception, the message and code of a request's error, or "unknown
// exception" for anything else.
void LogHandlerFailure(const IState& state, const std::exception_ptr& failure);

// What a look for a peer action found: none yet, one whose data is not JSON or does not fit its
// message's table, or its data.
enum class Received { None, Unreadable, Data };
// Takes the oldest received peer action of that name and acknowledges it at once (unacknowledged,
// the peer would resend it for a day), with its data once it fits the table of its message in the
// swap's pair (SwapMessageValidator); a message that is not JSON or does not fit is refused, with
// the reason in the swap's log, and its data never reaches the handler.
Received ReceiveAction(const IState& state, const std::string& name, nlohmann::json& data);

// Takes the peer's refusal of the setup data ("communication-data-error") when one came: it is
// acknowledged and its reason logged as a failure. False when none waits.
bool TakeSetupRefusal(const IState& state);

// Settles which side of the trade this node is, from the swap's resolved coins: Bob when its relay
// address placed the maker order, Alice when it placed the taker order. Stores the role and, by the
// operation of that side's order, the coin it gives ("from-coin-uid": the beta coin for a buy) and
// the coin it receives ("to-coin-uid"). False, with nothing stored, when the address is on neither
// order.
bool AssignSwapRole(const IState& state);

// Sends a setup or balance-check message. It is resent until acknowledged while the swap runs,
// but not once it has ended: a counterparty that funded had it, and one that did not gives its
// setup up on its own time-out; a late one could only lead it to fund a swap that ended here.
void SendSetupMessage(const IState& state, const nlohmann::json& data, const std::string& action);
// Tells the counterparty that its funding was checked and found sound. Alice's word is the last
// Bob waits on before he may redeem, and her swap may end seconds after it, once her redeem
// confirms: hers is resent until he takes it, also after her end, or he would wait for his own
// lock. Bob's word only lets Alice go on funding; his swap ends only after she moved on from
// waiting for it or after the locks, so his is not resent once he has ended.
void SendFundVerified(const IState& state, const std::string& action);
// Logs the refusal, tells the peer why, and ends the exchange of setup data.
bool RefuseSetupData(IState& state, const std::string& reason);
// Whether the value is text of 64 hexadecimal digits (a SHA-256 digest).
bool IsHexDigest(const nlohmann::json& value);

// What a side tells its peer, and writes in the log, when the peer names what another swap of the
// wallet holds.
inline constexpr const char* kSecretHashHeldElsewhere = "Secret hash is used by another swap";
inline constexpr const char* kFundingHeldElsewhere = "Funding is named by another swap";
// What a side writes in the log when it finds the peer's lock already taken back (spent by the
// peer's cancel or refund) before it locked anything against it.
inline constexpr const char* kLockAlreadySpent = "Counterparty's lock is already spent: nothing was locked against it";
// Claims the values (SwapClaims' forms) for this swap alone among every swap of the wallet, running
// or finished, and saves the record: false, with none claimed, when another swap holds one. A
// secret hash or a funding the peer names is claimed before this side locks anything against it,
// or before it takes the funding as sound. Throws without a wallet, or when the wallet's stored
// swaps could not be read.
bool ClaimForSwap(const IState& state, const std::vector<std::string>& values);
// ClaimForSwap of the secret hash of Alice's setup data; false also when it is no digest.
bool ClaimSecretHash(const IState& state);

// The body's result; when it throws, the failure is logged with its cause and the state moves to
// `error`. Every handler that turns a failure into a move to its error state does it this way, so
// no such move happens without the reason in the log.
template <typename F>
bool OrGoTo(IState& state, const char* error, F&& body) {
    try {
        return body();
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
    }
    return state.SetNextState(error);
}

}  // namespace velkor::core::statemachine::swaps::coinswap
