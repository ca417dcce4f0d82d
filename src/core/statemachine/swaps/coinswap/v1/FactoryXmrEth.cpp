#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

bool Factory::BuildXmrEthStateMachine(const std::shared_ptr<IStateMachine>& machine) {
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext(machines::kCommonContext) : nullptr;
    if (!common) {
        return false;
    }
    using namespace states;
    const WorkerCreatorCommon shared;
    const WorkerCreatorXmrEth pair;
    // Every state, in the order of creation, with its handler and the states it may move to. Alice
    // runs the "xxx-" track (the contract on the Ethereum chain), Bob the "xmr-" track.
    const std::vector<StateRow> rows = {
        {kStart, shared.Start(), {kSetSwapInfo}},
        {kEnd, shared.End(), {}},
        {kSetSwapInfo, shared.SetSwapInfo(), {kSetSwapRoles}},
        {kUtcTimeCheck, shared.UtcTimeCheck(), {kCheckBalance, kSetErrorState}},
        {kStartSwap, pair.StartSwap(), {kXxxStart, kXmrStart}},
        {kEndSwap, pair.EndSwap(), {kSwapKeysFree}},
        {kSetSwapRoles, pair.SetSwapRoles(), {kUtcTimeCheck, kSetErrorState}},
        {kSetErrorState, pair.SetErrorState(), {kProcessErrorState}},
        {kProcessErrorState, pair.ProcessErrorState(), {kSwapKeysFree}},
        {kSetFinishedState, pair.SetFinishedState(), {kWaitSendMessages}},
        {kWaitSendMessages, pair.WaitSendMessages(), {kEnd}},

        {kCheckBalance, pair.CheckBalance(), {kXxxCheckBalance, kXmrCheckBalance, kCheckBalanceError}},
        {kXxxCheckBalance, pair.XxxCheckBalance(), {kXxxWaitCheckBalance, kCheckBalanceError}},
        {kXxxWaitCheckBalance, pair.XxxWaitCheckBalance(), {kCheckBalanceSuccess, kCheckBalanceError}},
        {kXmrCheckBalance, pair.XmrCheckBalance(), {kXmrWaitCheckBalance, kCheckBalanceError}},
        {kXmrWaitCheckBalance, pair.XmrWaitCheckBalance(), {kCheckBalanceSuccess, kCheckBalanceError}},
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

        {kXxxStart, pair.XxxStart(), {kXxxFund}},
        {kXxxEnd, pair.XxxEnd(), {kEndSwap}},
        {kXxxFund, pair.XxxFund(), {kXxxFundGetAssetSend, kXxxFundCreateSend, kXxxFundError}},
        {kXxxFundGetAssetSend, pair.XxxFundGetAssetSend(), {kXxxFundGetAssetWaitConfirm, kXxxFundError}},
        {kXxxFundGetAssetWaitConfirm, pair.XxxFundGetAssetWaitConfirm(),
         {kXxxFundGetAssetSend, kXxxFundErc20Send, kXxxFundError}},
        {kXxxFundErc20Send, pair.XxxFundErc20Send(), {kXxxFundErc20WaitConfirm, kXxxFundError}},
        {kXxxFundErc20WaitConfirm, pair.XxxFundErc20WaitConfirm(), {kXxxFundErc20Send, kXxxFundCreateSend, kXxxFundError}},
        {kXxxFundCreateSend, pair.XxxFundCreateSend(), {kXxxFundCreateWaitConfirm, kXxxFundError}},
        {kXxxFundCreateWaitConfirm, pair.XxxFundCreateWaitConfirm(),
         {kXxxFundCreateSend, kXxxFundWaitVerify, kXxxFundError}},
        {kXxxFundWaitVerify, pair.XxxFundWaitVerify(), {kXxxFundWait, kXxxRedeemScan, kXxxRefundSend, kXxxFundError}},
        {kXxxFundWait, pair.XxxFundWait(), {kXxxFundVerify, kXxxRedeemScan, kXxxRefundSend, kXxxFundError}},
        {kXxxFundVerify, pair.XxxFundVerify(), {kXxxFundSuccess, kXxxRedeemScan, kXxxRefundSend, kXxxFundError}},
        {kXxxFundSuccess, pair.XxxFundSuccess(), {kXxxSetReadySend}},
        {kXxxFundError, pair.XxxFundError(), {kSetErrorState}},

        {kXxxSetReadySend, pair.XxxSetReadySend(),
         {kXxxSetReadyWaitConfirm, kXxxRedeemScan, kXxxRefundSend, kXxxSetReadyError}},
        {kXxxSetReadyWaitConfirm, pair.XxxSetReadyWaitConfirm(),
         {kXxxSetReadySuccess, kXxxSetReadySend, kXxxRedeemScan, kXxxRefundSend, kXxxSetReadyError}},
        {kXxxSetReadySuccess, pair.XxxSetReadySuccess(), {kXxxRedeemScan}},
        {kXxxSetReadyError, pair.XxxSetReadyError(), {kSetErrorState}},
        {kXxxRedeemScan, pair.XxxRedeemScan(), {kXxxRedeemWait, kXxxRedeemSend, kXxxRefundSend, kXxxRedeemError}},
        {kXxxRedeemWait, pair.XxxRedeemWait(), {kXxxRedeemSend, kXxxRedeemScan, kXxxRefundSend, kXxxRedeemError}},
        {kXxxRedeemSend, pair.XxxRedeemSend(), {kXxxRedeemWaitConfirm, kXxxRedeemError}},
        {kXxxRedeemWaitConfirm, pair.XxxRedeemWaitConfirm(), {kXxxRedeemSuccess, kXxxRedeemError}},
        {kXxxRedeemSuccess, pair.XxxRedeemSuccess(), {kXxxEnd}},
        {kXxxRedeemError, pair.XxxRedeemError(), {kSetErrorState}},
        {kXxxRefundSend, pair.XxxRefundSend(), {kXxxRefundWaitConfirm, kXxxRefundError}},
        {kXxxRefundWaitConfirm, pair.XxxRefundWaitConfirm(),
         {kXxxRefundSend, kXxxRedeemScan, kXxxRefundSuccess, kXxxRefundError}},
        {kXxxRefundSuccess, pair.XxxRefundSuccess(), {kXxxEnd}},
        {kXxxRefundError, pair.XxxRefundError(), {kSetErrorState}},

        {kXmrStart, pair.XmrStart(), {kXmrFundWait}},
        {kXmrEnd, pair.XmrEnd(), {kEndSwap}},
        {kXmrFundSend, pair.XmrFundSend(), {kXmrFundWaitConfirm, kXmrEnd, kXmrFundError}},
        {kXmrFundWaitConfirm, pair.XmrFundWaitConfirm(), {kXmrFundWaitVerify, kXmrFundError}},
        {kXmrFundWaitVerify, pair.XmrFundWaitVerify(), {kXmrFundSuccess, kXmrRedeemSend, kXmrRefundScan, kXmrFundError}},
        {kXmrFundWait, pair.XmrFundWait(), {kXmrFundVerify, kXmrEnd, kXmrFundError}},
        {kXmrFundVerify, pair.XmrFundVerify(), {kXmrFundSend, kXmrEnd, kXmrFundError}},
        {kXmrFundSuccess, pair.XmrFundSuccess(), {kXmrSetReadyScan}},
        {kXmrFundError, pair.XmrFundError(), {kSetErrorState}},
        {kXmrSetReadyScan, pair.XmrSetReadyScan(),
         {kXmrSetReadyWait, kXmrSetReadyVerify, kXmrRedeemSend, kXmrRefundScan, kXmrSetReadyError}},
        {kXmrSetReadyWait, pair.XmrSetReadyWait(),
         {kXmrSetReadyVerify, kXmrSetReadyScan, kXmrRedeemSend, kXmrRefundScan, kXmrSetReadyError}},
        {kXmrSetReadyVerify, pair.XmrSetReadyVerify(),
         {kXmrSetReadyScan, kXmrSetReadySuccess, kXmrRedeemSend, kXmrRefundScan, kXmrSetReadyError}},
        {kXmrSetReadySuccess, pair.XmrSetReadySuccess(), {kXmrRedeemSend}},
        {kXmrSetReadyError, pair.XmrSetReadyError(), {kSetErrorState}},
        {kXmrRedeemSend, pair.XmrRedeemSend(), {kXmrRedeemWaitConfirm, kXmrRefundScan, kXmrRedeemError}},
        {kXmrRedeemWaitConfirm, pair.XmrRedeemWaitConfirm(),
         {kXmrRedeemSend, kXmrRefundScan, kXmrRedeemSuccess, kXmrRedeemError}},
        {kXmrRedeemSuccess, pair.XmrRedeemSuccess(), {kXmrEnd}},
        {kXmrRedeemError, pair.XmrRedeemError(), {kSetErrorState}},
        // Bob's watch for Alice's refund may turn to his claim between the windows, which the contract
        // allows without her readiness: no Alice can keep his XMR locked by never refunding.
        {kXmrRefundScan, pair.XmrRefundScan(), {kXmrRefundWait, kXmrRefundSend, kXmrRedeemSend, kXmrRefundError}},
        {kXmrRefundWait, pair.XmrRefundWait(), {kXmrRefundScan, kXmrRefundSend, kXmrRefundError}},
        {kXmrRefundSend, pair.XmrRefundSend(), {kXmrRefundWaitConfirm, kXmrRefundError}},
        {kXmrRefundWaitConfirm, pair.XmrRefundWaitConfirm(), {kXmrRefundSuccess, kXmrRefundError}},
        {kXmrRefundSuccess, pair.XmrRefundSuccess(), {kXmrEnd}},
        {kXmrRefundError, pair.XmrRefundError(), {kSetErrorState}},
    };
    return BuildStates(machine, common, rows, {kRestore, kSwapKeysRestore});
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
