#pragma once

#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Handlers of the Monero/BTC-like swap. The ones here are those every pair's machine runs, as
// WorkerCreatorCommon has them.
class WorkerCreatorXmrBtc : public WorkerCreator {
public:
    virtual Handler SetErrorState() const;
    virtual Handler SetFinishedState() const;
    virtual Handler WaitSendMessages() const;
    virtual Handler Restore() const;
    virtual Handler SwapKeysFree() const;
    virtual Handler CheckBalanceSuccess() const;
    virtual Handler CheckBalanceError() const;
    virtual Handler SetupSwap() const;
    virtual Handler SetupSwapSuccess() const;
    virtual Handler SetupSwapError() const;
    virtual Handler SetupCommunicationData() const;
    virtual Handler SetupCommunicationDataSuccess() const;
    virtual Handler SetupCommunicationDataError() const;
    virtual Handler CommunicationDataWaitApprove() const;
    virtual Handler CommunicationDataWaitAccept() const;

    // As WorkerCreatorCommon answers it.
    virtual bool IsStartTimeoutExpired(IState& state) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
