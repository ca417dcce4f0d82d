#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

// Redeem: Alice redeems with the secret; Bob finds it on his chain and redeems in turn.
// Until their bodies are written these states have no handler: a machine reaching one of them
// stays there and moves no coins.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeem() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemScan() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemWait() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemSend() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemWaitConfirm() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemSuccess() const {
    return {};
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemError() const {
    return {};
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
