#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"

#include "app/utils/TextUtils.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <nlohmann/json.hpp>

namespace velkor::core::statemachine::swaps::coinswap::v1::xmrbtc {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::RoleToString;
using velkor::core::swaps::coinswap::SwapLog;

IState::Handler MoveOn(const char* next, std::optional<const char*> status) {
    if (status) {
        const char* text = *status;
        return [next, text](IState& state) { return WorkerCreatorXmrBtc().SetNextState(state, next, std::string(text)); };
    }
    return [next](IState& state) { return state.SetNextState(next); };
}

IState::Handler EndTrackInError(const char* track) {
    return [track](IState& state) {
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kFailure, std::string("Error while ") + track);
        SaveAndSignal(state, swap);
        return state.SetNextState(states::kSetErrorState);
    };
}

IState::Handler NotInThisVersion(const char* error) {
    return [error](IState& state) {
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kFailure,
                      "This version cannot run the step \"" + state.GetName() + "\" of a Monero swap; nothing was locked");
        SaveAndSignal(state, swap);
        return state.SetNextState(error);
    };
}

void SignalSideAction(IState& state, const std::string& suffix) {
    const std::string side = velkor::utils::ToLower(WorkerCreatorXmrBtc().GetTradeSideName(state, false));
    HelperOf(state).EmitSendSwapAction(SwapOf(state), side + suffix);
}

bool HasChainRecord(const IState& state) {
    const CoinSwap& swap = SwapOf(state);
    const nlohmann::json& chain = swap.GetBlockchainState().data;
    const std::string section = velkor::utils::ToLower(RoleToString(swap.GetRole()));
    if (!chain.is_object() || !chain.contains(section) || !chain[section].is_object()) {
        return false;
    }
    for (const auto& [key, value] : chain[section].items()) {
        const bool txid = key.size() >= 5 && key.compare(key.size() - 5, 5, "-txid") == 0;
        if (txid && value.is_string() && !value.get<std::string>().empty()) {
            return true;
        }
    }
    return false;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::xmrbtc
