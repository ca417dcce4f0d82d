/*
 * Gives the handlers of swap states their common steps: reaching the shared objects, receiving and
 * refusing peer messages, settling roles and claiming values. Everything starts from the state,
 * whose state context leads to the shared context and to the helper; a missing link there throws,
 * while bad peer data is reported through results. An incoming message is confirmed, parsed and
 * checked before a handler gets it. Changes to the swap's log are followed by a database update
 * and then a signal.
 */
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"

#include "core/Error.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateContext.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/SwapMessageValidator.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClaims.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "protocol/coin-swap-action.pb.h"

#include <nlohmann/json.hpp>
#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/IWalletContext.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/identity/WalletId.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/trades/ITrade.h"

#include <optional>
#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap {

Context& ContextOf(const IState& state) {
    IStateContext* stateContext = state.GetStateContext();
    // A null context makes the cast yield null too, so a missing state context, a missing context
    // and one of another type all end in the same exception.
    auto* context = stateContext != nullptr ? dynamic_cast<Context*>(stateContext->GetContext()) : nullptr;
    if (context == nullptr) {
        throw std::runtime_error("invalid context");
    }
    return *context;
}

// The reference is to the object the shared context owns; it must not be kept beyond the time the
// context holds that swap.
velkor::core::swaps::coinswap::CoinSwap& SwapOf(const IState& state) {
    Context& context = ContextOf(state);
    if (!context.swap) {
        throw std::runtime_error("invalid swap");
    }
    return *context.swap;
}

StateContextHelper& HelperOf(const IState& state) {
    IStateContext* stateContext = state.GetStateContext();
    auto* helper =
        stateContext != nullptr ? dynamic_cast<StateContextHelper*>(stateContext->GetStateContextHelper()) : nullptr;
    if (helper == nullptr) {
        throw std::runtime_error("invalid state context helper");
    }
    return *helper;
}

// Without a wallet the result is an empty string, not an exception, so callers must allow for an
// empty id.
std::string WalletIdOf(const IState& state) {
    const Context& context = ContextOf(state);
    return context.wallet != nullptr ? context.WalletContext()->GetWalletId().text : std::string();
}

// Gives the first account whose coin has the same coin_uid, so two separate Coin objects for one
// coin still match. The result is null without a wallet, without a coin or without a match.
velkor::core::accounts::IAccount* AccountOf(const IState& state,
                                            const std::shared_ptr<velkor::core::coins::Coin>& coin) {
    const Context& context = ContextOf(state);
    if (context.wallet == nullptr || !coin) {
        return nullptr;
    }
    for (velkor::core::accounts::IAccount* account : context.WalletContext()->GetAccounts()) {
        if (account != nullptr && account->GetCoin() && account->GetCoin()->coin_uid == coin->coin_uid) {
            return account;
        }
    }
    return nullptr;
}

// Adds the entry to the swap object with the current time. The functions here that call it then
// call SaveAndSignal, which stores the swap and announces the change.
void AppendSwapLog(velkor::core::swaps::coinswap::CoinSwap& swap, int32_t kind, const std::string& text) {
    using velkor::core::swaps::coinswap::SwapClock;
    swap.AddSwapLog(velkor::core::swaps::coinswap::SwapLog(kind, text, {}, SwapClock::NowMs()));
}

void SaveAndSignal(const IState& state, velkor::core::swaps::coinswap::CoinSwap& swap) {
    StateContextHelper& helper = HelperOf(state);
    // Stored before it is announced, so that a listener that reads the database on the signal does
    // not find the older record.
    helper.UpdateDatabase(swap);
    helper.EmitSwapUpdated(swap);
}

namespace {

// The pair the swap runs between, from its coins (or, before they are resolved, the wallet's
// coins of its trade); nothing when a coin is unknown.
std::optional<SwapPair> PairOfSwap(const IState& state) {
    const Context& context = ContextOf(state);
    const velkor::core::swaps::coinswap::CoinSwap& swap = SwapOf(state);
    auto alpha = swap.GetAlphaCoin();
    auto beta = swap.GetBetaCoin();
    // One missing coin is enough to look both up again from the trade, so the pair comes from a
    // single source. Without wallet, trade or coin list the gap remains and the pair is unknown.
    if ((!alpha || !beta) && context.wallet != nullptr && swap.GetTrade()) {
        if (const auto& coins = context.WalletContext()->GetCoins()) {
            alpha = coins->FindByUid(swap.GetTrade()->GetAlphaAsset().coin_uid);
            beta = coins->FindByUid(swap.GetTrade()->GetBetaAsset().coin_uid);
        }
    }
    if (!alpha || !beta) {
        return std::nullopt;
    }
    return SwapMessageValidator::PairOf(SwapMessageValidator::ChainOf(*alpha), SwapMessageValidator::ChainOf(*beta));
}

}  // namespace

// None means no such message was waiting, Unreadable that one came and was refused, and Data that
// it passed each check. Only Data writes to `data`; a refusal has already been logged, saved and
// signalled, so the handler need not report it again.
Received ReceiveAction(const IState& state, const std::string& name, nlohmann::json& data) {
    StateContextHelper& helper = HelperOf(state);
    const auto action = helper.PopSwapAction(name);
    if (!action) {
        return Received::None;
    }
    velkor::core::swaps::coinswap::CoinSwap& swap = SwapOf(state);
    // The confirmation goes out before the content is examined, so a message refused below has
    // been confirmed as well.
    helper.SendMessageConfirmToPeer(action->uuid(), true, swap);
    nlohmann::json parsed;
    if (!helper.ParseActionData(*action, parsed)) {
        // Refused with its reason in the log, as a message that breaks its table is: a swap that
        // ends on it must tell the user why.
        VLOG_ERROR(velkor::log::Main) << "swap " << swap.GetSwapId() << ": peer message " << name << " is not readable";
        AppendSwapLog(swap, velkor::core::swaps::coinswap::SwapLog::kFailure,
                      "Counterparty's " + name + " message refused: its data is not readable");
        SaveAndSignal(state, swap);
        return Received::Unreadable;
    }
    // Every value the handlers read from the peer is checked here, once, against its message's
    // table: a handler never sees a message that does not fit, so no two readers of one field can
    // take it two ways (a lock time cut to 32 bits by one and read whole by another).
    const std::optional<SwapPair> pair = PairOfSwap(state);
    // An unknown pair counts as a refusal: without it there is no table to check against, and the
    // message must not reach a handler unchecked.
    const std::optional<std::string> refusal =
        pair ? SwapMessageValidator::Check(*pair, name, parsed) : std::optional<std::string>("the swap's coins are unknown");
    if (refusal) {
        VLOG_ERROR(velkor::log::Main) << "swap " << swap.GetSwapId() << ": peer message " << name << " refused: " << *refusal;
        AppendSwapLog(swap, velkor::core::swaps::coinswap::SwapLog::kFailure,
                      "Counterparty's " + name + " message refused: " + *refusal);
        SaveAndSignal(state, swap);
        return Received::Unreadable;
    }
    data = std::move(parsed);
    return Received::Data;
}

// True means that the peer's refusal arrived, whether or not it could be read. A reason is logged
// when there is one; without it nothing is logged or saved, yet the result is still true.
bool TakeSetupRefusal(const IState& state) {
    StateContextHelper& helper = HelperOf(state);
    const auto refused = helper.PopSwapAction(actions::kCommunicationDataError);
    if (!refused) {
        return false;
    }
    velkor::core::swaps::coinswap::CoinSwap& swap = SwapOf(state);
    helper.SendMessageConfirmToPeer(refused->uuid(), true, swap);
    nlohmann::json data;
    if (helper.ParseActionData(*refused, data) && data.is_object() && data.contains("reason")) {
        const nlohmann::json& reason = data["reason"];
        // A reason that is not a string is logged as its JSON text: the number 5 appears as "5",
        // and an object with its braces.
        AppendSwapLog(swap, velkor::core::swaps::coinswap::SwapLog::kFailure,
                      reason.is_string() ? reason.get<std::string>() : reason.dump());
        SaveAndSignal(state, swap);
    }
    return true;
}

// Finds which of the trade's two orders is the user's own by comparing network addresses: the
// maker becomes Bob, the taker Alice. It needs both coins and the trade, and returns false with
// nothing changed when one is missing or neither order matches.
bool AssignSwapRole(const IState& state) {
    using velkor::core::swaps::coinswap::Role;
    velkor::core::swaps::coinswap::CoinSwap& swap = SwapOf(state);
    const auto alpha = swap.GetAlphaCoin();
    const auto beta = swap.GetBetaCoin();
    const auto& trade = swap.GetTrade();
    if (!alpha || !beta || !trade) {
        return false;
    }
    const std::string own = HelperOf(state).OwnAddress();
    const auto& maker = trade->GetMakerOrder();
    const auto& taker = trade->GetTakerOrder();
    velkor::core::orders::OrderPtr order;
    // An empty own address is ruled out first, as it would otherwise equal the empty address of an
    // order. The maker is tested first, so it wins if both orders carry the own address.
    if (!own.empty() && maker && maker->GetMaker().network_address == own) {
        swap.SetRole(Role::Bob);
        order = maker;
    } else if (!own.empty() && taker && taker->GetMaker().network_address == own) {
        swap.SetRole(Role::Alice);
        order = taker;
    } else {
        return false;
    }
    // The direction is that of the user's own order. With alpha ORV and beta BTC, a buy order goes
    // from BTC to ORV, and a sell order from ORV to BTC.
    const bool buy = order->GetOperation() == velkor::core::orders::OrderOperation::Buy;
    swap.SetCommonData("from-coin-uid", (buy ? beta : alpha)->coin_uid);
    swap.SetCommonData("to-coin-uid", (buy ? alpha : beta)->coin_uid);
    return true;
}

void SendSetupMessage(const IState& state, const nlohmann::json& data, const std::string& action) {
    HelperOf(state).PeerTwoPeerSend(data, action, SwapOf(state), true);
}

void SendFundVerified(const IState& state, const std::string& action) {
    velkor::core::swaps::coinswap::CoinSwap& swap = SwapOf(state);
    const bool alice = swap.GetRole() == velkor::core::swaps::coinswap::Role::Alice;
    // The payload is the same for both roles; only the last argument differs, false for Alice and
    // true otherwise.
    HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "verified"}}, action, swap, !alice);
}

// Logs the reason, tells the peer, saves, and moves to the error state last. The result is that of
// the move: false when the state has no such next state or the machine refuses, although the log
// entry and the message have gone out by then.
bool RefuseSetupData(IState& state, const std::string& reason) {
    velkor::core::swaps::coinswap::CoinSwap& swap = SwapOf(state);
    AppendSwapLog(swap, velkor::core::swaps::coinswap::SwapLog::kFailure, reason);
    // The key "reason" is the one TakeSetupRefusal looks for on the receiving side, so the two
    // must change together.
    SendSetupMessage(state, nlohmann::json{{"reason", reason}}, actions::kCommunicationDataError);
    SaveAndSignal(state, swap);
    return state.SetNextState(states::kSetupCommunicationDataError);
}

bool IsHexDigest(const nlohmann::json& value) {
    if (!value.is_string()) {
        return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    // A 256-bit digest is 32 bytes, hence 64 hex digits; a shorter text or one with a prefix such
    // as "0x" in front of the 64 digits fails on length.
    return text.size() == 64 && velkor::utils::IsPlainHex(text);
}

bool ClaimForSwap(const IState& state, const std::vector<std::string>& values) {
    const Context& context = ContextOf(state);
    // A missing wallet throws, so that false keeps a single meaning: the claim was not granted.
    if (context.wallet == nullptr) {
        throw std::runtime_error("no wallet to claim in");
    }
    velkor::core::swaps::coinswap::CoinSwap& swap = SwapOf(state);
    const bool claimed = context.WalletContext()->GetSwapClaims().Claim(swap, values);
    // Runs whatever the outcome, so the swap is stored after a failed claim too.
    HelperOf(state).UpdateDatabase(swap);
    return claimed;
}

bool ClaimSecretHash(const IState& state) {
    const nlohmann::json& data = SwapOf(state).GetCommunication().data;
    // The presence test has to come first: `data` is const, and reading an absent key of a const
    // JSON object with [] is undefined.
    if (!velkor::core::swaps::coinswap::HasSectionKey(data, "alice", "secret-hash") ||
        !IsHexDigest(data["alice"]["secret-hash"])) {
        return false;
    }
    using velkor::core::swaps::coinswap::SwapClaims;
    // False therefore covers both a missing or malformed hash and a claim that was not granted; a
    // missing wallet still throws.
    return ClaimForSwap(state, {SwapClaims::SecretHash(data["alice"]["secret-hash"].get<std::string>())});
}

// Rethrows the stored exception only to learn its type, and catches it again here. `failure` must
// hold an exception, as rethrowing a null pointer is undefined.
void LogHandlerFailure(const IState& state, const std::exception_ptr& failure) {
    const std::string where = "swap state " + state.GetName() + " failed: ";
    try {
        std::rethrow_exception(failure);
    } catch (const velkor::core::Error& e) {
        // First: a request's error is a standard exception too, and its code tells a time-out from a refusal.
        VLOG_ERROR(velkor::log::Main) << where << e.message << " (code " << e.code << ")";
    } catch (const std::exception& e) {
        VLOG_ERROR(velkor::log::Main) << where << e.what();
    } catch (...) {
        // Catches thrown objects that are not derived from std::exception and so have no text to
        // log.
        VLOG_ERROR(velkor::log::Main) << where << "unknown exception";
    }
}

}  // namespace velkor::core::statemachine::swaps::coinswap
