#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"

#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/swaps/coinswap/CoinSwap.h"

#include <nlohmann/json.hpp>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

std::shared_ptr<velkor::core::coins::Coin> SwapCoinOf(IState& state, const char* key) {
    const auto& swap = SwapOf(state);
    const std::optional<nlohmann::json> uid = swap.GetCommonData(key);
    if (!uid) {
        return nullptr;
    }
    for (const auto& coin : {swap.GetAlphaCoin(), swap.GetBetaCoin()}) {
        if (coin && *uid == nlohmann::json(coin->coin_uid)) {
            return coin;
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<velkor::core::coins::Coin> WorkerCreatorBtcEth::GetFromCoin(IState& state) const {
    return SwapCoinOf(state, "from-coin-uid");
}

std::shared_ptr<velkor::core::coins::Coin> WorkerCreatorBtcEth::GetToCoin(IState& state) const {
    return SwapCoinOf(state, "to-coin-uid");
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
