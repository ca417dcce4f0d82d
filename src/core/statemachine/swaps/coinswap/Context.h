#pragma once

#include "core/statemachine/IContext.h"

#include <map>
#include <memory>
#include <string>

namespace velkor::core::wallet {
class Wallet;
class IWalletContext;
}  // namespace velkor::core::wallet
namespace velkor::core::swaps::coinswap {
class CoinSwap;
class SwapWorker;
}  // namespace velkor::core::swaps::coinswap
namespace velkor::core::statemachine {
class IStateMachine;
}

namespace velkor::core::statemachine::swaps::coinswap {

class SwapSignalProvider;

// What every machine of one swap shares: its worker, the wallet, the swap record and the signal
// provider, and the sub machines the helper made for the swap.
class Context : public IContext {
public:
    Context(velkor::core::swaps::coinswap::SwapWorker* worker, velkor::core::wallet::Wallet* wallet,
            std::shared_ptr<velkor::core::swaps::coinswap::CoinSwap> swap,
            std::shared_ptr<SwapSignalProvider> signal_provider);

    // Not owned; null for a machine run without a worker.
    velkor::core::swaps::coinswap::SwapWorker* worker;
    // What the machines use of `wallet`; null when there is no wallet.
    velkor::core::wallet::IWalletContext* WalletContext() const;

    // Not owned.
    velkor::core::wallet::Wallet* wallet;
    std::shared_ptr<velkor::core::swaps::coinswap::CoinSwap> swap;
    std::shared_ptr<SwapSignalProvider> signal_provider;
    std::map<std::string, std::shared_ptr<IStateMachine>> sub_state_machines;
};

}  // namespace velkor::core::statemachine::swaps::coinswap
