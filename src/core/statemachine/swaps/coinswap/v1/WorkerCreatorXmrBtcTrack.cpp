#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"

// The two sides' tracks: Alice's "btc-" states and Bob's "xmr-" states.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using xmrbtc::EndTrackInError;
using xmrbtc::MoveOn;
using xmrbtc::NotInThisVersion;

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcStart() const {
    return MoveOn(states::xmrbtc::kBtcInitTxSend, "Prepare transactions");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcEnd() const {
    return MoveOn(states::kEndSwap);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcSecretSuccess() const {
    return MoveOn(states::xmrbtc::kBtcRedeemScan, "Redeeming");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemSuccess() const {
    return MoveOn(states::xmrbtc::kBtcEnd);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrStart() const {
    return MoveOn(states::xmrbtc::kXmrInitTxWait, "Prepare transactions");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrEnd() const {
    return MoveOn(states::kEndSwap);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundSuccess() const {
    return MoveOn(states::xmrbtc::kXmrSecretWait, "Secret exchange");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrSecretSuccess() const {
    return MoveOn(states::xmrbtc::kXmrRedeemSend, "Redeeming");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRedeemSuccess() const {
    return MoveOn(states::xmrbtc::kXmrEnd);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrCancelSuccess() const {
    return MoveOn(states::xmrbtc::kXmrRefundScan, "Refunding");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundSuccess() const {
    return MoveOn(states::xmrbtc::kXmrEnd);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrPunishSuccess() const {
    return MoveOn(states::xmrbtc::kXmrEnd);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcInitTxError() const {
    return CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrInitTxError() const {
    return CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcFundError() const {
    return EndTrackInError("funding");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcSecretError() const {
    return EndTrackInError("the secret exchange");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrSecretError() const {
    return EndTrackInError("the secret exchange");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemError() const {
    return EndTrackInError("redeeming");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcCancelError() const {
    return EndTrackInError("canceling");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrCancelError() const {
    return EndTrackInError("canceling");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRefundError() const {
    return EndTrackInError("refunding");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundError() const {
    return EndTrackInError("funding");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRedeemError() const {
    return EndTrackInError("redeeming");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundError() const {
    return EndTrackInError("refunding");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrPunishError() const {
    return EndTrackInError("punishing");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcSecretSend() const {
    return NotInThisVersion(states::xmrbtc::kBtcSecretError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcSecretWaitVerify() const {
    return NotInThisVersion(states::xmrbtc::kBtcSecretError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemScan() const {
    return NotInThisVersion(states::xmrbtc::kBtcRedeemError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemWait() const {
    return NotInThisVersion(states::xmrbtc::kBtcRedeemError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemSend() const {
    return NotInThisVersion(states::xmrbtc::kBtcRedeemError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemWaitConfirm() const {
    return NotInThisVersion(states::xmrbtc::kBtcRedeemError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundSend() const {
    return NotInThisVersion(states::xmrbtc::kXmrFundError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundWaitConfirm() const {
    return NotInThisVersion(states::xmrbtc::kXmrFundError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundWaitVerify() const {
    return NotInThisVersion(states::xmrbtc::kXmrFundError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrSecretWait() const {
    return NotInThisVersion(states::xmrbtc::kXmrSecretError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrSecretVerify() const {
    return NotInThisVersion(states::xmrbtc::kXmrSecretError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRedeemSend() const {
    return NotInThisVersion(states::xmrbtc::kXmrRedeemError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRedeemWaitConfirm() const {
    return NotInThisVersion(states::xmrbtc::kXmrRedeemError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundScan() const {
    return NotInThisVersion(states::xmrbtc::kXmrRefundError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundWait() const {
    return NotInThisVersion(states::xmrbtc::kXmrRefundError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundSend() const {
    return NotInThisVersion(states::xmrbtc::kXmrRefundError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundWaitConfirm() const {
    return NotInThisVersion(states::xmrbtc::kXmrRefundError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrPunishSend() const {
    return NotInThisVersion(states::xmrbtc::kXmrPunishError);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrPunishWaitConfirm() const {
    return NotInThisVersion(states::xmrbtc::kXmrPunishError);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
