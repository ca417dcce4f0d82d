#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

// Start, roles, balance checks, swap keys, initialisation and the exchange of the setup data.
// Until their bodies are written these states have no handler: a machine reaching one of them
// stays there and moves no coins.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

WorkerCreator::Handler WorkerCreatorBtcBtc::StartSwap() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::EndSwap() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SetSwapRoles() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::ProcessErrorState() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CheckBalance() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxCheckBalance() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxWaitCheckBalance() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SwapInit() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataSendRequest() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataSendResponse() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataWaitRequest() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataWaitResponse() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataValidateRequest() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataValidateResponse() const {
    return {};
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
