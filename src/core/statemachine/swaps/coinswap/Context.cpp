/*
 * Holds what the machines of one swap work on together. The worker and the wallet are plain
 * pointers that must outlive their use here, while the swap and the signal provider are kept alive
 * by shared ownership.
 */
#include "core/statemachine/swaps/coinswap/Context.h"

#include "core/IWalletContext.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/SwapSignalProvider.h"
#include "core/swaps/coinswap/CoinSwap.h"

namespace velkor::core::statemachine::swaps::coinswap {

// The parameters bear the members' names, so code added to the body would see the moved-from
// parameters, not the members.
Context::Context(velkor::core::swaps::coinswap::SwapWorker* worker, velkor::core::wallet::Wallet* wallet,
                 std::shared_ptr<velkor::core::swaps::coinswap::CoinSwap> swap,
                 std::shared_ptr<SwapSignalProvider> signal_provider)
    : worker(worker), wallet(wallet), swap(std::move(swap)), signal_provider(std::move(signal_provider)) {}

// Looked up from `wallet` at each call, so it follows a change of that public member.
velkor::core::wallet::IWalletContext* Context::WalletContext() const {
    return velkor::core::wallet::IWalletContext::Of(wallet);
}

}  // namespace velkor::core::statemachine::swaps::coinswap
