#pragma once

#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

#include <boost/multiprecision/cpp_int.hpp>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Handlers of the Monero/Ethereum swap. Here: the helper the balance check of every pair shares.
class WorkerCreatorXmrEth : public WorkerCreator {
public:
    // The swap contract's asset pool size, asked through the account of the swap's Ethereum-chain
    // coin (the alpha coin when it is one, else the beta coin); throws when the request fails.
    virtual boost::multiprecision::uint256_t GetAssetPoolSize(IState& state) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
