#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

#include "core/bitcoin/chain/Script.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <stdexcept>

// The contract script and the fund, redeem and refund transactions. Not written yet: every
// operation fails, so no contract can be funded or spent through it.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

[[noreturn]] void NotBuilt() {
    throw std::logic_error("swap transactions of this pair are not available");
}

}  // namespace

std::optional<WorkerCreatorBtcBtc::Bytes> WorkerCreatorBtcBtc::GetAddressWitnessProgram(IState&, const CoinPtr&,
                                                                                        const std::string&,
                                                                                        bool) const {
    return std::nullopt;
}

velkor::core::bitcoin::chain::Script WorkerCreatorBtcBtc::GetHtlcScript(IState&, bool) const {
    NotBuilt();
}

WorkerCreatorBtcBtc::uint256_t WorkerCreatorBtcBtc::GetRedeemTxVsize(IState&) const {
    NotBuilt();
}

WorkerCreatorBtcBtc::uint256_t WorkerCreatorBtcBtc::GetRefundTxVsize(IState&) const {
    NotBuilt();
}

WorkerCreatorBtcBtc::BuildParamsPtr WorkerCreatorBtcBtc::GetBuildParams(const std::string&, IState&) const {
    NotBuilt();
}

WorkerCreatorBtcBtc::BuildResultPtr WorkerCreatorBtcBtc::BuildSwapTransaction(const BuildParamsPtr&, IState&) const {
    NotBuilt();
}

WorkerCreatorBtcBtc::BuildResultPtr WorkerCreatorBtcBtc::BuildFundTransactionXxx(const BuildParamsPtr&, IState&) const {
    NotBuilt();
}

WorkerCreatorBtcBtc::BuildResultPtr WorkerCreatorBtcBtc::BuildRedeemTransactionXxx(const BuildParamsPtr&, IState&,
                                                                                   const CoinPtr&) const {
    NotBuilt();
}

WorkerCreatorBtcBtc::BuildResultPtr WorkerCreatorBtcBtc::BuildRefundTransactionXxx(const BuildParamsPtr&, IState&,
                                                                                   const CoinPtr&) const {
    NotBuilt();
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
