#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

// Refund: a side whose lock time passed takes its coins back.
// Until their bodies are written these states have no handler: a machine reaching one of them
// stays there and moves no coins.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefund() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundSend() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundWaitConfirm() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundSuccess() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundError() const {
    return {};
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
