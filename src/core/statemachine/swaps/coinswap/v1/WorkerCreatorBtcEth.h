#pragma once

#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

#include <memory>

namespace velkor::core::coins {
struct Coin;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Handlers of the BTC-like/Ethereum swap. The helpers here name the coin this side gives and the
// one it receives, which the checks of every pair but Monero's read.
class WorkerCreatorBtcEth : public WorkerCreator {
public:
    // The swap coin whose uid equals the common value "from-coin-uid" (the alpha coin first);
    // empty when the value is absent or matches neither coin.
    virtual std::shared_ptr<velkor::core::coins::Coin> GetFromCoin(IState& state) const;
    // The same with "to-coin-uid".
    virtual std::shared_ptr<velkor::core::coins::Coin> GetToCoin(IState& state) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
