#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

bool Factory::BuildBtcEthStates(const std::shared_ptr<IStateMachine>& machine) {
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext(machines::kCommonContext) : nullptr;
    if (!common) {
        return false;
    }
    const WorkerCreatorCommon shared;
    const WorkerCreatorBtcEth pair;
    using namespace states;
    // Every state, in the order of creation, with its handler and the states it may move to. The
    // checks of the counterparty's funding may also turn to this side's refund (Alice, locked
    // first) or end (Bob, who locked nothing) while the funding they wait for does not confirm or
    // once they refuse it, and a redeem of the counterparty's script that can never confirm (the
    // script was refunded) turns to the refund of this side's contract.
    const std::vector<StateRow> rows = {
        {kStart, shared.Start(), {kSetSwapInfo}},
        {kEnd, shared.End(), {}},
        {kSetSwapInfo, shared.SetSwapInfo(), {kSetSwapRoles}},
        {kUtcTimeCheck, shared.UtcTimeCheck(), {kCheckBalance, kSetErrorState}},
        {kStartSwap, pair.StartSwap(), {kBtcStart, kXxxStart}},
        {kEndSwap, pair.EndSwap(), {kSwapKeysFree}},
        {kSetSwapRoles, pair.SetSwapRoles(), {kUtcTimeCheck, kSetErrorState}},
        {kSetErrorState, pair.SetErrorState(), {kProcessErrorState}},
        {kProcessErrorState, pair.ProcessErrorState(), {kSwapKeysFree}},
        {kSetFinishedState, pair.SetFinishedState(), {kWaitSendMessages}},
        {kWaitSendMessages, pair.WaitSendMessages(), {kEnd}},
        {kCheckBalance, pair.CheckBalance(), {kBtcCheckBalance, kXxxCheckBalance, kCheckBalanceError}},
        {kBtcCheckBalance, pair.BtcCheckBalance(), {kBtcWaitCheckBalance, kCheckBalanceError}},
        {kBtcWaitCheckBalance, pair.BtcWaitCheckBalance(), {kCheckBalanceSuccess, kCheckBalanceError}},
        {kXxxCheckBalance, pair.XxxCheckBalance(), {kXxxWaitCheckBalance, kCheckBalanceError}},
        {kXxxWaitCheckBalance, pair.XxxWaitCheckBalance(), {kCheckBalanceSuccess, kCheckBalanceError}},
        {kCheckBalanceSuccess, pair.CheckBalanceSuccess(), {kSetupSwap}},
        {kCheckBalanceError, pair.CheckBalanceError(), {kSetErrorState}},
        {kRestore, pair.Restore(), {}},
        {kSwapKeysRestore, pair.SwapKeysRestore(), {}},
        {kSetupSwap, pair.SetupSwap(), {kSwapKeysGenerate, kSwapInit, kSetupSwapError}},
        {kSetupSwapSuccess, pair.SetupSwapSuccess(), {kSetupCommunicationData, kSetupSwapError}},
        {kSetupSwapError, pair.SetupSwapError(), {kSetErrorState}},
        {kSwapKeysGenerate, pair.SwapKeysGenerate(), {kSwapInit, kSetupSwapError}},
        {kSwapKeysFree, pair.SwapKeysFree(), {kSetFinishedState}},
        {kSwapInit, pair.SwapInit(), {kSetupSwapSuccess, kSetupSwapError}},
        {kSetupCommunicationData, pair.SetupCommunicationData(),
         {kCommunicationDataSendRequest, kCommunicationDataWaitRequest, kSetupCommunicationDataError}},
        {kSetupCommunicationDataSuccess, pair.SetupCommunicationDataSuccess(), {kStartSwap}},
        {kSetupCommunicationDataError, pair.SetupCommunicationDataError(), {kSetErrorState}},
        {kCommunicationDataSendRequest, pair.CommunicationDataSendRequest(),
         {kCommunicationDataWaitResponse, kSetupCommunicationDataError}},
        {kCommunicationDataSendResponse, pair.CommunicationDataSendResponse(),
         {kCommunicationDataWaitApprove, kSetupCommunicationDataError}},
        {kCommunicationDataWaitRequest, pair.CommunicationDataWaitRequest(),
         {kCommunicationDataValidateRequest, kSetupCommunicationDataError}},
        {kCommunicationDataWaitResponse, pair.CommunicationDataWaitResponse(),
         {kCommunicationDataValidateResponse, kSetupCommunicationDataError}},
        {kCommunicationDataValidateRequest, pair.CommunicationDataValidateRequest(),
         {kCommunicationDataSendResponse, kSetupCommunicationDataError}},
        {kCommunicationDataValidateResponse, pair.CommunicationDataValidateResponse(),
         {kCommunicationDataWaitAccept, kSetupCommunicationDataError}},
        {kCommunicationDataWaitAccept, pair.CommunicationDataWaitAccept(),
         {kSetupCommunicationDataSuccess, kSetupCommunicationDataError}},
        {kCommunicationDataWaitApprove, pair.CommunicationDataWaitApprove(),
         {kSetupCommunicationDataSuccess, kSetupCommunicationDataError}},
        {kBtcStart, pair.BtcStart(), {kBtcFund}},
        {kBtcEnd, pair.BtcEnd(), {kEndSwap}},
        {kBtcFund, pair.BtcFund(), {kBtcFundSend, kBtcFundWait, kBtcFundError}},
        {kBtcFundSend, pair.BtcFundSend(), {kBtcFundWaitConfirm, kBtcEnd, kBtcFundError}},
        {kBtcFundWaitConfirm, pair.BtcFundWaitConfirm(), {kBtcFundWaitVerify, kBtcFundError}},
        {kBtcFundWaitVerify, pair.BtcFundWaitVerify(), {kBtcFundWait, kBtcFundSuccess, kBtcRefund, kBtcFundError}},
        {kBtcFundWait, pair.BtcFundWait(), {kBtcFundVerify, kBtcRefund, kBtcEnd, kBtcFundError}},
        {kBtcFundVerify, pair.BtcFundVerify(), {kBtcFundSend, kBtcFundSuccess, kBtcRefund, kBtcEnd, kBtcFundError}},
        {kBtcFundSuccess, pair.BtcFundSuccess(), {kBtcRedeem}},
        {kBtcFundError, pair.BtcFundError(), {kSetErrorState}},
        {kBtcRedeem, pair.BtcRedeem(), {kBtcRedeemScan, kBtcRedeemSend, kBtcRedeemError}},
        {kBtcRedeemScan, pair.BtcRedeemScan(), {kBtcRedeemWait, kBtcRedeemSend, kBtcRefund, kBtcRedeemError}},
        {kBtcRedeemWait, pair.BtcRedeemWait(), {kBtcRedeemSend, kBtcRedeemScan, kBtcRefund, kBtcRedeemError}},
        {kBtcRedeemSend, pair.BtcRedeemSend(), {kBtcRedeemWaitConfirm, kBtcRefund, kBtcRedeemError}},
        {kBtcRedeemWaitConfirm, pair.BtcRedeemWaitConfirm(),
         {kBtcRedeemSend, kBtcRefund, kBtcRedeemSuccess, kBtcRedeemError}},
        {kBtcRedeemSuccess, pair.BtcRedeemSuccess(), {kBtcEnd}},
        {kBtcRedeemError, pair.BtcRedeemError(), {kSetErrorState}},
        {kBtcRefund, pair.BtcRefund(), {kBtcRefundSend, kBtcRefundError}},
        {kBtcRefundSend, pair.BtcRefundSend(), {kBtcRefundWaitConfirm, kBtcRedeem, kBtcRefundError}},
        {kBtcRefundWaitConfirm, pair.BtcRefundWaitConfirm(), {kBtcRefundSuccess, kBtcRedeem, kBtcRefundError}},
        {kBtcRefundSuccess, pair.BtcRefundSuccess(), {kBtcEnd}},
        {kBtcRefundError, pair.BtcRefundError(), {kSetErrorState}},
        {kXxxStart, pair.XxxStart(), {kXxxFund}},
        {kXxxEnd, pair.XxxEnd(), {kEndSwap}},
        {kXxxFund, pair.XxxFund(), {kXxxDeploySend, kXxxFundSend, kXxxFundWait, kXxxFundError}},
        {kXxxDeploySend, pair.XxxDeploySend(), {kXxxDeployWaitConfirm, kXxxEnd, kXxxFundError}},
        {kXxxDeployWaitConfirm, pair.XxxDeployWaitConfirm(), {kXxxDeploySend, kXxxFundSend, kXxxFundError}},
        {kXxxFundSend, pair.XxxFundSend(), {kXxxFundWaitConfirm, kXxxEnd, kXxxFundError}},
        {kXxxFundWaitConfirm, pair.XxxFundWaitConfirm(), {kXxxFundSend, kXxxFundWaitVerify, kXxxFundError}},
        {kXxxFundWaitVerify, pair.XxxFundWaitVerify(), {kXxxFundWait, kXxxRefund, kXxxFundSuccess, kXxxFundError}},
        {kXxxFundWait, pair.XxxFundWait(), {kXxxFundVerify, kXxxRefund, kXxxEnd, kXxxFundError}},
        {kXxxFundVerify, pair.XxxFundVerify(),
         {kXxxDeploySend, kXxxFundSend, kXxxFundSuccess, kXxxRefund, kXxxEnd, kXxxFundError}},
        {kXxxFundSuccess, pair.XxxFundSuccess(), {kXxxRedeem}},
        {kXxxFundError, pair.XxxFundError(), {kSetErrorState}},
        {kXxxRedeem, pair.XxxRedeem(), {kXxxRedeemScan, kXxxRedeemSend, kXxxRedeemError}},
        {kXxxRedeemScan, pair.XxxRedeemScan(), {kXxxRedeemWait, kXxxRedeemSend, kXxxRefund, kXxxRedeemError}},
        {kXxxRedeemWait, pair.XxxRedeemWait(), {kXxxRedeemSend, kXxxRedeemScan, kXxxRefund, kXxxRedeemError}},
        {kXxxRedeemSend, pair.XxxRedeemSend(), {kXxxRedeemWaitConfirm, kXxxRefund, kXxxRedeemError}},
        {kXxxRedeemWaitConfirm, pair.XxxRedeemWaitConfirm(), {kXxxRedeemSuccess, kXxxRefund, kXxxRedeemError}},
        {kXxxRedeemSuccess, pair.XxxRedeemSuccess(), {kXxxEnd}},
        {kXxxRedeemError, pair.XxxRedeemError(), {kSetErrorState}},
        {kXxxRefund, pair.XxxRefund(), {kXxxRefundSend, kXxxRefundError}},
        {kXxxRefundSend, pair.XxxRefundSend(), {kXxxRefundWaitConfirm, kXxxRefundError}},
        {kXxxRefundWaitConfirm, pair.XxxRefundWaitConfirm(),
         {kXxxRefundSend, kXxxRefundSuccess, kXxxRedeem, kXxxRefundError}},
        {kXxxRefundSuccess, pair.XxxRefundSuccess(), {kXxxEnd}},
        {kXxxRefundError, pair.XxxRefundError(), {kSetErrorState}},
    };
    return BuildStates(machine, common, rows, {kRestore, kSwapKeysRestore});
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
