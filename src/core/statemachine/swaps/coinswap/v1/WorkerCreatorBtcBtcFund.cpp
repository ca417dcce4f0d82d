#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

// Funding: each side funds its own contract and verifies the counterparty's.
// Until their bodies are written these states have no handler: a machine reaching one of them
// stays there and moves no coins.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFund() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundSend() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundWaitConfirm() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundWaitVerify() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundWait() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundVerify() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundSuccess() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundError() const {
    return {};
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
