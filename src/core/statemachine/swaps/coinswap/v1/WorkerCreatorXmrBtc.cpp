#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The handlers every pair runs live with the common ones.

bool WorkerCreatorXmrBtc::IsStartTimeoutExpired(IState& state) const {
    return WorkerCreatorCommon().IsStartTimeoutExpired(state);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetErrorState() const {
    return WorkerCreatorCommon().SetErrorState();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetFinishedState() const {
    return WorkerCreatorCommon().SetFinishedState();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::WaitSendMessages() const {
    return WorkerCreatorCommon().WaitSendMessages();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::Restore() const {
    return WorkerCreatorCommon().Restore();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SwapKeysFree() const {
    return WorkerCreatorCommon().SwapKeysFree();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CheckBalanceSuccess() const {
    return WorkerCreatorCommon().CheckBalanceSuccess();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CheckBalanceError() const {
    return WorkerCreatorCommon().CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupSwapError() const {
    return WorkerCreatorCommon().SetupSwapError();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupSwap() const {
    return WorkerCreatorCommon().SetupSwap();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupSwapSuccess() const {
    return WorkerCreatorCommon().SetupSwapSuccess();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupCommunicationData() const {
    return WorkerCreatorCommon().SetupCommunicationData();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupCommunicationDataSuccess() const {
    return WorkerCreatorCommon().SetupCommunicationDataSuccess();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupCommunicationDataError() const {
    return WorkerCreatorCommon().SetupCommunicationDataError();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataWaitApprove() const {
    return WorkerCreatorCommon().CommunicationDataWaitApprove();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataWaitAccept() const {
    return WorkerCreatorCommon().CommunicationDataWaitAccept();
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
