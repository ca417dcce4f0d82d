#pragma once

#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Handlers of the Monero/BTC-like swap. The ones here are those every pair's machine runs by
// delegation: error and finish, restore, the end of the wait for the last peer messages, the
// outcome of the balance check, the swap setup, the release of the swap keys and the approval
// of the exchanged setup data.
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

    // True once the setup of the swap ran out of time: now is at or after the swap's start plus
    // the setup time; false without a start time.
    virtual bool IsStartTimeoutExpired(IState& state) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
