#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

bool Factory::BuildEthEthStates(const std::shared_ptr<IStateMachine>& machine) {
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext(machines::kCommonContext) : nullptr;
    if (!common) {
        return false;
    }
    const WorkerCreatorCommon shared;
    const WorkerCreatorEthEth pair;
    // Every state, in the order of creation, with its handler and the states it may move to. The
    // check of the counterparty's contract turns to this side's refund (Alice, locked first) or
    // end (Bob, who locked nothing) once it refuses the contract.
    const std::vector<StateRow> rows = {
        {states::kStart, shared.Start(), {states::kSetSwapInfo}},
        {states::kEnd, shared.End(), {}},
        {states::kSetSwapInfo, shared.SetSwapInfo(), {states::kSetSwapRoles}},
        {states::kUtcTimeCheck, shared.UtcTimeCheck(), {states::kCheckBalance, states::kSetErrorState}},
        {states::kStartSwap, pair.StartSwap(), {states::kXxxStart}},
        {states::kEndSwap, pair.EndSwap(), {states::kSwapKeysFree}},
        {states::kSetSwapRoles, pair.SetSwapRoles(), {states::kUtcTimeCheck, states::kSetErrorState}},
        {states::kSetErrorState, pair.SetErrorState(), {states::kProcessErrorState}},
        {states::kProcessErrorState, pair.ProcessErrorState(), {states::kSwapKeysFree}},
        {states::kSetFinishedState, pair.SetFinishedState(), {states::kWaitSendMessages}},
        {states::kWaitSendMessages, pair.WaitSendMessages(), {states::kEnd}},
        {states::kCheckBalance, pair.CheckBalance(), {states::kXxxCheckBalance, states::kCheckBalanceError}},
        {states::kXxxCheckBalance, pair.XxxCheckBalance(), {states::kXxxWaitCheckBalance, states::kCheckBalanceError}},
        {states::kXxxWaitCheckBalance, pair.XxxWaitCheckBalance(),
         {states::kCheckBalanceSuccess, states::kCheckBalanceError}},
        {states::kCheckBalanceSuccess, pair.CheckBalanceSuccess(), {states::kSetupSwap}},
        {states::kCheckBalanceError, pair.CheckBalanceError(), {states::kSetErrorState}},
        {states::kRestore, pair.Restore(), {}},
        {states::kSwapKeysRestore, pair.SwapKeysRestore(), {}},
        {states::kSetupSwap, pair.SetupSwap(), {states::kSwapKeysGenerate, states::kSwapInit, states::kSetupSwapError}},
        {states::kSetupSwapSuccess, pair.SetupSwapSuccess(), {states::kSetupCommunicationData, states::kSetupSwapError}},
        {states::kSetupSwapError, pair.SetupSwapError(), {states::kSetErrorState}},
        {states::kSwapKeysGenerate, pair.SwapKeysGenerate(), {states::kSwapInit, states::kSetupSwapError}},
        {states::kSwapKeysFree, pair.SwapKeysFree(), {states::kSetFinishedState}},
        {states::kSwapInit, pair.SwapInit(), {states::kSetupSwapSuccess, states::kSetupSwapError}},
        {states::kSetupCommunicationData, pair.SetupCommunicationData(),
         {states::kCommunicationDataSendRequest, states::kCommunicationDataWaitRequest,
          states::kSetupCommunicationDataError}},
        {states::kSetupCommunicationDataSuccess, pair.SetupCommunicationDataSuccess(), {states::kStartSwap}},
        {states::kSetupCommunicationDataError, pair.SetupCommunicationDataError(), {states::kSetErrorState}},
        {states::kCommunicationDataSendRequest, pair.CommunicationDataSendRequest(),
         {states::kCommunicationDataWaitResponse, states::kSetupCommunicationDataError}},
        {states::kCommunicationDataSendResponse, pair.CommunicationDataSendResponse(),
         {states::kCommunicationDataWaitApprove, states::kSetupCommunicationDataError}},
        {states::kCommunicationDataWaitRequest, pair.CommunicationDataWaitRequest(),
         {states::kCommunicationDataValidateRequest, states::kSetupCommunicationDataError}},
        {states::kCommunicationDataWaitResponse, pair.CommunicationDataWaitResponse(),
         {states::kCommunicationDataValidateResponse, states::kSetupCommunicationDataError}},
        {states::kCommunicationDataValidateRequest, pair.CommunicationDataValidateRequest(),
         {states::kCommunicationDataSendResponse, states::kSetupCommunicationDataError}},
        {states::kCommunicationDataValidateResponse, pair.CommunicationDataValidateResponse(),
         {states::kCommunicationDataWaitAccept, states::kSetupCommunicationDataError}},
        {states::kCommunicationDataWaitAccept, pair.CommunicationDataWaitAccept(),
         {states::kSetupCommunicationDataSuccess, states::kSetupCommunicationDataError}},
        {states::kCommunicationDataWaitApprove, pair.CommunicationDataWaitApprove(),
         {states::kSetupCommunicationDataSuccess, states::kSetupCommunicationDataError}},
        {states::kXxxStart, pair.XxxStart(), {states::kXxxFund}},
        {states::kXxxEnd, pair.XxxEnd(), {states::kEndSwap}},
        {states::kXxxFund, pair.XxxFund(),
         {states::kXxxDeploySend, states::kXxxFundSend, states::kXxxFundWait, states::kXxxFundError}},
        {states::kXxxDeploySend, pair.XxxDeploySend(),
         {states::kXxxDeployWaitConfirm, states::kXxxEnd, states::kXxxFundError}},
        {states::kXxxDeployWaitConfirm, pair.XxxDeployWaitConfirm(),
         {states::kXxxDeploySend, states::kXxxFundSend, states::kXxxFundError}},
        {states::kXxxFundSend, pair.XxxFundSend(), {states::kXxxFundWaitConfirm, states::kXxxEnd, states::kXxxFundError}},
        {states::kXxxFundWaitConfirm, pair.XxxFundWaitConfirm(),
         {states::kXxxFundSend, states::kXxxFundWaitVerify, states::kXxxFundError}},
        {states::kXxxFundWaitVerify, pair.XxxFundWaitVerify(),
         {states::kXxxFundWait, states::kXxxRefund, states::kXxxFundSuccess, states::kXxxFundError}},
        {states::kXxxFundWait, pair.XxxFundWait(),
         {states::kXxxFundVerify, states::kXxxRefund, states::kXxxEnd, states::kXxxFundError}},
        {states::kXxxFundVerify, pair.XxxFundVerify(),
         {states::kXxxDeploySend, states::kXxxFundSend, states::kXxxFundSuccess, states::kXxxRefund, states::kXxxEnd,
          states::kXxxFundError}},
        {states::kXxxFundSuccess, pair.XxxFundSuccess(), {states::kXxxRedeem}},
        {states::kXxxFundError, pair.XxxFundError(), {states::kSetErrorState}},
        {states::kXxxRedeem, pair.XxxRedeem(), {states::kXxxRedeemScan, states::kXxxRedeemSend, states::kXxxRedeemError}},
        {states::kXxxRedeemScan, pair.XxxRedeemScan(),
         {states::kXxxRedeemWait, states::kXxxRedeemSend, states::kXxxRefund, states::kXxxRedeemError}},
        {states::kXxxRedeemWait, pair.XxxRedeemWait(),
         {states::kXxxRedeemSend, states::kXxxRedeemScan, states::kXxxRefund, states::kXxxRedeemError}},
        {states::kXxxRedeemSend, pair.XxxRedeemSend(),
         {states::kXxxRedeemWaitConfirm, states::kXxxRefund, states::kXxxRedeemError}},
        {states::kXxxRedeemWaitConfirm, pair.XxxRedeemWaitConfirm(),
         {states::kXxxRedeemSend, states::kXxxRefund, states::kXxxRedeemSuccess, states::kXxxRedeemError}},
        {states::kXxxRedeemSuccess, pair.XxxRedeemSuccess(), {states::kXxxEnd}},
        {states::kXxxRedeemError, pair.XxxRedeemError(), {states::kSetErrorState}},
        {states::kXxxRefund, pair.XxxRefund(), {states::kXxxRefundSend, states::kXxxRefundError}},
        {states::kXxxRefundSend, pair.XxxRefundSend(), {states::kXxxRefundWaitConfirm, states::kXxxRefundError}},
        {states::kXxxRefundWaitConfirm, pair.XxxRefundWaitConfirm(),
         {states::kXxxRefundSend, states::kXxxRedeem, states::kXxxRefundSuccess, states::kXxxRefundError}},
        {states::kXxxRefundSuccess, pair.XxxRefundSuccess(), {states::kXxxEnd}},
        {states::kXxxRefundError, pair.XxxRefundError(), {states::kSetErrorState}},
    };
    return BuildStates(machine, common, rows, {states::kRestore, states::kSwapKeysRestore});
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
