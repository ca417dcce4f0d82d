#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/Crypto.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <nlohmann/json.hpp>

// The hand-over of Alice's secret once both coins are locked and checked: she sends it, Bob takes
// it only when it hashes to the agreed hash and tells her so. Until then either side turns to the
// cancel once the first lock time passed.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapLog;

namespace xmrbtcsecret {
namespace {

// True, having moved on, when the first lock time passed before the exchange ended, or Alice's lock
// is gone for good.
bool CancelIfLate(IState& state, const char* cancelState, bool& moved) {
    if (!xmrbtc::FirstLockPassedOrLockGone(state)) {
        return false;
    }
    moved = xmrbtc::TurnToCancel(state, cancelState);
    return true;
}

std::string SideName(IState& state, bool counterparty) {
    return WorkerCreatorXmrBtc().GetTradeSideName(state, counterparty);
}

// Whether `secret` (hex) hashes with SHA-256 to `hash` (hex, any letter case).
bool SecretMatches(const std::string& secret, const std::string& hash) {
    if (secret.size() != 64 || !velkor::utils::IsPlainHex(secret) || hash.size() != 64 || !velkor::utils::IsPlainHex(hash)) {
        return false;
    }
    const auto bytes = velkor::utils::FromHex(secret);
    const auto digest = velkor::core::crypto::Sha256(bytes.data(), bytes.size());
    return velkor::utils::ToHex(std::vector<uint8_t>(digest.begin(), digest.end())) == velkor::utils::ToLower(hash);
}

bool Success(IState& state, const char* next) {
    const WorkerCreatorXmrBtc creator;
    AppendSwapLog(SwapOf(state), SwapLog::kStepReached, "Secret exchange completed");
    creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
    SaveAndSignal(state, SwapOf(state));
    return creator.SetNextState(state, next, std::string("Redeeming"));
}

}  // namespace
}  // namespace xmrbtcsecret

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcSecretSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kBtcSecretError, [&] {
            bool moved = false;
            if (xmrbtcsecret::CancelIfLate(state, states::xmrbtc::kBtcCancelSend, moved)) {
                return moved;
            }
            CoinSwap& swap = SwapOf(state);
            const nlohmann::json secret = GetJsonValue(swap.GetCommunication().data, "alice", "secret-plain");
            // Alice's swap ends only once Bob redeemed (so he had it), or after the cancel, which
            // spends the output the secret opens: her end never waits for his acknowledgement.
            HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"alice-secret-plain", secret}}, "btc-secret-send", swap, true);
            AppendSwapLog(swap, SwapLog::kStepReached, xmrbtcsecret::SideName(state, false) + " sent his secret");
            SaveAndSignal(state, swap);
            return state.SetNextState(states::xmrbtc::kBtcSecretWaitVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcSecretWaitVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kBtcSecretError, [&] {
            bool moved = false;
            if (xmrbtcsecret::CancelIfLate(state, states::xmrbtc::kBtcCancelSend, moved)) {
                return moved;
            }
            nlohmann::json data;
            // An unreadable verdict, refused and logged where it was read, is waited past as a
            // missing one is: the cancel time still ends the wait.
            if (ReceiveAction(state, "xmr-secret-verify", data) != Received::Data) {
                return false;
            }
            CoinSwap& swap = SwapOf(state);
            if (data.is_object() && JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
                AppendSwapLog(swap, SwapLog::kStepReached, xmrbtcsecret::SideName(state, true) + " verified secret");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::xmrbtc::kBtcSecretSuccess);
            }
            AppendSwapLog(swap, SwapLog::kFailure, xmrbtcsecret::SideName(state, true) + " not verified secret");
            AppendSwapLog(swap, SwapLog::kFailure, "Waiting for cancellation");
            SaveAndSignal(state, swap);
            return false;
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcSecretSuccess() const {
    return [](IState& state) { return xmrbtcsecret::Success(state, states::xmrbtc::kBtcRedeemScan); };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrSecretWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrSecretError, [&] {
            bool moved = false;
            if (xmrbtcsecret::CancelIfLate(state, states::xmrbtc::kXmrCancelSend, moved)) {
                return moved;
            }
            nlohmann::json data;
            // An unreadable notice, refused and logged where it was read, is waited past as a
            // missing one is: the cancel time still ends the wait.
            if (ReceiveAction(state, "btc-secret-send", data) != Received::Data) {
                return false;
            }
            if (!data.is_object()) {
                return state.SetNextState(states::xmrbtc::kXmrSecretError);
            }
            CoinSwap& swap = SwapOf(state);
            SetJsonValue(swap.GetCommunication().data, "alice", "secret-plain",
                         data.value("alice-secret-plain", nlohmann::json()));
            AppendSwapLog(swap, SwapLog::kStepReached, xmrbtcsecret::SideName(state, false) + " received secret");
            SaveAndSignal(state, swap);
            return state.SetNextState(states::xmrbtc::kXmrSecretVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrSecretVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrSecretError, [&] {
            bool moved = false;
            if (xmrbtcsecret::CancelIfLate(state, states::xmrbtc::kXmrCancelSend, moved)) {
                return moved;
            }
            CoinSwap& swap = SwapOf(state);
            const nlohmann::json& talk = swap.GetCommunication().data;
            const std::string secret = GetJsonValue(talk, "alice", "secret-plain").get<std::string>();
            const std::string hash = GetJsonValue(talk, "alice", "secret-hash").get<std::string>();
            if (xmrbtcsecret::SecretMatches(secret, hash)) {
                // Alice moves on to look for his redeem only on this word (or at her first lock),
                // and his swap ends seconds after it, once his redeem confirms: it is resent until
                // she takes it, also after his end.
                HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "success"}}, "xmr-secret-verify", swap);
                AppendSwapLog(swap, SwapLog::kStepReached, xmrbtcsecret::SideName(state, false) + " verified secret");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::xmrbtc::kXmrSecretSuccess);
            }
            // A wrong secret takes nothing: Bob waits for another, or for his cancel.
            AppendSwapLog(swap, SwapLog::kFailure, xmrbtcsecret::SideName(state, false) + " not verified secret");
            AppendSwapLog(swap, SwapLog::kFailure, "Waiting for cancellation");
            SaveAndSignal(state, swap);
            return state.SetNextState(states::xmrbtc::kXmrSecretWait);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrSecretSuccess() const {
    return [](IState& state) { return xmrbtcsecret::Success(state, states::xmrbtc::kXmrRedeemSend); };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
