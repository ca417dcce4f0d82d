#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include "core/IWalletContext.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/swaps/FeeCalculator.h"
#include "core/swaps/coinswap/CoinSwap.h"

#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

boost::multiprecision::uint256_t WorkerCreatorXmrEth::GetAssetPoolSize(IState& state) const {
    const auto& swap = SwapOf(state);
    const auto& alpha = swap.GetAlphaCoin();
    const auto& coin = alpha && alpha->coin_type == velkor::core::coins::CoinType::Ethereum ? alpha : swap.GetBetaCoin();
    auto* wallet = ContextOf(state).WalletContext();
    auto* account = coin && wallet != nullptr ? wallet->FindAccount(coin->coin_uid) : nullptr;
    if (account == nullptr) {
        throw std::runtime_error("invalid account");
    }
    return velkor::core::swaps::GetAssetPoolSize(*account);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
