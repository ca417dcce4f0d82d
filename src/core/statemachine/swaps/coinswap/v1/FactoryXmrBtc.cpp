#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include <utility>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

namespace X = states::xmrbtc;

using Move = std::pair<const char*, const char*>;

// Adds each move in order; false at the first one refused.
bool AddMoves(IStateMachine& machine, const std::vector<Move>& moves) {
    for (const auto& [from, to] : moves) {
        const std::shared_ptr<IState> source = machine.GetState(from);
        const std::shared_ptr<IState> target = machine.GetState(to);
        if (!source || !target || !source->AddNextState(target)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The machine of one side of a Monero/BTC-like swap. Both sides run the opening, the balance
// check, the setup and the exchange of the setup data; then Alice runs the "btc-" track and Bob
// the "xmr-" track, and both end through "end-swap" (or the error path) at "end". The two restore
// states may move to every state, since a saved swap resumes wherever it stood. States are
// declared first, then the moves in a fixed order, so a refusal leaves the machine as far as the
// build got.
bool Factory::BuildXmrBtcStateMachine(const std::shared_ptr<IStateMachine>& machine) {
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext(machines::kCommonContext) : nullptr;
    if (!common) {
        return false;
    }
    const WorkerCreatorCommon shared;
    const WorkerCreatorXmrBtc pair;
    const std::vector<std::pair<const char*, IState::Handler>> declarations = {
        {states::kStart, shared.Start()},
        {states::kEnd, shared.End()},
        {states::kSetSwapInfo, shared.SetSwapInfo()},
        {states::kUtcTimeCheck, shared.UtcTimeCheck()},
        {states::kStartSwap, pair.StartSwap()},
        {states::kEndSwap, pair.EndSwap()},
        {states::kSetSwapRoles, pair.SetSwapRoles()},
        {states::kSetErrorState, pair.SetErrorState()},
        {states::kProcessErrorState, pair.ProcessErrorState()},
        {states::kSetFinishedState, pair.SetFinishedState()},
        {states::kWaitSendMessages, pair.WaitSendMessages()},
        {states::kCheckBalance, pair.CheckBalance()},
        {X::kBtcCheckBalance, pair.BtcCheckBalance()},
        {X::kBtcWaitCheckBalance, pair.BtcWaitCheckBalance()},
        {X::kXmrCheckBalance, pair.XmrCheckBalance()},
        {X::kXmrWaitCheckBalance, pair.XmrWaitCheckBalance()},
        {states::kCheckBalanceSuccess, pair.CheckBalanceSuccess()},
        {states::kCheckBalanceError, pair.CheckBalanceError()},
        {states::kRestore, pair.Restore()},
        {states::kSwapKeysRestore, pair.SwapKeysRestore()},
        {states::kSetupSwap, pair.SetupSwap()},
        {states::kSetupSwapSuccess, pair.SetupSwapSuccess()},
        {states::kSetupSwapError, pair.SetupSwapError()},
        {states::kSwapKeysGenerate, pair.SwapKeysGenerate()},
        {states::kSwapKeysFree, pair.SwapKeysFree()},
        {states::kSwapInit, pair.SwapInit()},
        {states::kSetupCommunicationData, pair.SetupCommunicationData()},
        {states::kSetupCommunicationDataSuccess, pair.SetupCommunicationDataSuccess()},
        {states::kSetupCommunicationDataError, pair.SetupCommunicationDataError()},
        {states::kCommunicationDataSendRequest, pair.CommunicationDataSendRequest()},
        {states::kCommunicationDataSendResponse, pair.CommunicationDataSendResponse()},
        {states::kCommunicationDataWaitRequest, pair.CommunicationDataWaitRequest()},
        {states::kCommunicationDataWaitResponse, pair.CommunicationDataWaitResponse()},
        {states::kCommunicationDataValidateRequest, pair.CommunicationDataValidateRequest()},
        {states::kCommunicationDataValidateResponse, pair.CommunicationDataValidateResponse()},
        {states::kCommunicationDataWaitAccept, pair.CommunicationDataWaitAccept()},
        {states::kCommunicationDataWaitApprove, pair.CommunicationDataWaitApprove()},
        {X::kBtcStart, pair.BtcStart()},
        {X::kBtcEnd, pair.BtcEnd()},
        {X::kBtcInitTxSend, pair.BtcInitTxSend()},
        {X::kBtcInitTxWait, pair.BtcInitTxWait()},
        {X::kBtcInitTxVerify, pair.BtcInitTxVerify()},
        {X::kBtcInitTxSuccess, pair.BtcInitTxSuccess()},
        {X::kBtcInitTxError, pair.BtcInitTxError()},
        {X::kBtcFundSend, pair.BtcFundSend()},
        {X::kBtcFundWaitConfirm, pair.BtcFundWaitConfirm()},
        {X::kBtcFundWaitVerify, pair.BtcFundWaitVerify()},
        {X::kBtcFundWait, pair.BtcFundWait()},
        {X::kBtcFundVerify, pair.BtcFundVerify()},
        {X::kBtcFundSuccess, pair.BtcFundSuccess()},
        {X::kBtcFundError, pair.BtcFundError()},
        {X::kBtcSecretSend, pair.BtcSecretSend()},
        {X::kBtcSecretWaitVerify, pair.BtcSecretWaitVerify()},
        {X::kBtcSecretSuccess, pair.BtcSecretSuccess()},
        {X::kBtcSecretError, pair.BtcSecretError()},
        {X::kBtcRedeemScan, pair.BtcRedeemScan()},
        {X::kBtcRedeemWait, pair.BtcRedeemWait()},
        {X::kBtcRedeemSend, pair.BtcRedeemSend()},
        {X::kBtcRedeemWaitConfirm, pair.BtcRedeemWaitConfirm()},
        {X::kBtcRedeemSuccess, pair.BtcRedeemSuccess()},
        {X::kBtcRedeemError, pair.BtcRedeemError()},
        {X::kBtcCancelSend, pair.BtcCancelSend()},
        {X::kBtcCancelWaitConfirm, pair.BtcCancelWaitConfirm()},
        {X::kBtcCancelSuccess, pair.BtcCancelSuccess()},
        {X::kBtcCancelError, pair.BtcCancelError()},
        {X::kBtcRefundSend, pair.BtcRefundSend()},
        {X::kBtcRefundWaitConfirm, pair.BtcRefundWaitConfirm()},
        {X::kBtcRefundSuccess, pair.BtcRefundSuccess()},
        {X::kBtcRefundError, pair.BtcRefundError()},
        {X::kXmrStart, pair.XmrStart()},
        {X::kXmrEnd, pair.XmrEnd()},
        {X::kXmrInitTxWait, pair.XmrInitTxWait()},
        {X::kXmrInitTxVerify, pair.XmrInitTxVerify()},
        {X::kXmrInitTxSend, pair.XmrInitTxSend()},
        {X::kXmrInitTxWaitApprove, pair.XmrInitTxWaitApprove()},
        {X::kXmrInitTxSuccess, pair.XmrInitTxSuccess()},
        {X::kXmrInitTxError, pair.XmrInitTxError()},
        {X::kXmrFundSend, pair.XmrFundSend()},
        {X::kXmrFundWaitConfirm, pair.XmrFundWaitConfirm()},
        {X::kXmrFundWaitVerify, pair.XmrFundWaitVerify()},
        {X::kXmrFundWait, pair.XmrFundWait()},
        {X::kXmrFundVerify, pair.XmrFundVerify()},
        {X::kXmrFundSuccess, pair.XmrFundSuccess()},
        {X::kXmrFundError, pair.XmrFundError()},
        {X::kXmrSecretWait, pair.XmrSecretWait()},
        {X::kXmrSecretVerify, pair.XmrSecretVerify()},
        {X::kXmrSecretSuccess, pair.XmrSecretSuccess()},
        {X::kXmrSecretError, pair.XmrSecretError()},
        {X::kXmrRedeemSend, pair.XmrRedeemSend()},
        {X::kXmrRedeemWaitConfirm, pair.XmrRedeemWaitConfirm()},
        {X::kXmrRedeemSuccess, pair.XmrRedeemSuccess()},
        {X::kXmrRedeemError, pair.XmrRedeemError()},
        {X::kXmrCancelSend, pair.XmrCancelSend()},
        {X::kXmrCancelWaitConfirm, pair.XmrCancelWaitConfirm()},
        {X::kXmrCancelSuccess, pair.XmrCancelSuccess()},
        {X::kXmrCancelError, pair.XmrCancelError()},
        {X::kXmrRefundScan, pair.XmrRefundScan()},
        {X::kXmrRefundWait, pair.XmrRefundWait()},
        {X::kXmrRefundSend, pair.XmrRefundSend()},
        {X::kXmrRefundWaitConfirm, pair.XmrRefundWaitConfirm()},
        {X::kXmrRefundSuccess, pair.XmrRefundSuccess()},
        {X::kXmrRefundError, pair.XmrRefundError()},
        {X::kXmrPunishSend, pair.XmrPunishSend()},
        {X::kXmrPunishWaitConfirm, pair.XmrPunishWaitConfirm()},
        {X::kXmrPunishSuccess, pair.XmrPunishSuccess()},
        {X::kXmrPunishError, pair.XmrPunishError()},
    };
    for (const auto& [name, handler] : declarations) {
        if (!machine->AddState(MakeState(name, machine, common, handler))) {
            return false;
        }
    }
    // The opening, the hand-over by role, the common ending and the error path.
    const std::vector<Move> frame = {
        {states::kStart, states::kSetSwapInfo},
        {states::kSetErrorState, states::kProcessErrorState},
        {states::kSetSwapInfo, states::kSetSwapRoles},
        {states::kSetSwapRoles, states::kUtcTimeCheck},
        {states::kSetSwapRoles, states::kSetErrorState},
        {states::kUtcTimeCheck, states::kCheckBalance},
        {states::kUtcTimeCheck, states::kSetErrorState},
        {states::kProcessErrorState, states::kSwapKeysFree},
        {states::kStartSwap, X::kBtcStart},
        {states::kStartSwap, X::kXmrStart},
        {states::kEndSwap, states::kSwapKeysFree},
        {states::kSwapKeysFree, states::kSetFinishedState},
        {states::kSetFinishedState, states::kWaitSendMessages},
        {states::kWaitSendMessages, states::kEnd},
    };
    // Every other move: balance check, setup, data exchange, then Alice's and Bob's tracks.
    const std::vector<Move> phases = {
        {states::kCheckBalance, X::kBtcCheckBalance},
        {states::kCheckBalance, X::kXmrCheckBalance},
        {states::kCheckBalance, states::kCheckBalanceError},
        {X::kBtcCheckBalance, X::kBtcWaitCheckBalance},
        {X::kBtcCheckBalance, states::kCheckBalanceError},
        {X::kBtcWaitCheckBalance, states::kCheckBalanceSuccess},
        {X::kBtcWaitCheckBalance, states::kCheckBalanceError},
        {X::kXmrCheckBalance, X::kXmrWaitCheckBalance},
        {X::kXmrCheckBalance, states::kCheckBalanceError},
        {X::kXmrWaitCheckBalance, states::kCheckBalanceSuccess},
        {X::kXmrWaitCheckBalance, states::kCheckBalanceError},
        {states::kCheckBalanceSuccess, states::kSetupSwap},
        {states::kCheckBalanceError, states::kSetErrorState},
        {states::kSetupSwap, states::kSwapKeysGenerate},
        {states::kSetupSwap, states::kSwapInit},
        {states::kSetupSwap, states::kSetupSwapError},
        {states::kSetupSwapSuccess, states::kSetupCommunicationData},
        {states::kSetupSwapSuccess, states::kSetupSwapError},
        {states::kSetupSwapError, states::kSetErrorState},
        {states::kSwapKeysGenerate, states::kSwapInit},
        {states::kSwapKeysGenerate, states::kSetupSwapError},
        {states::kSwapInit, states::kSetupSwapSuccess},
        {states::kSwapInit, states::kSetupSwapError},
        {states::kSetupCommunicationData, states::kCommunicationDataSendRequest},
        {states::kSetupCommunicationData, states::kCommunicationDataWaitRequest},
        {states::kSetupCommunicationData, states::kSetupCommunicationDataError},
        {states::kSetupCommunicationDataError, states::kSetErrorState},
        {states::kCommunicationDataSendRequest, states::kCommunicationDataWaitResponse},
        {states::kCommunicationDataSendRequest, states::kSetupCommunicationDataError},
        {states::kCommunicationDataWaitRequest, states::kCommunicationDataValidateRequest},
        {states::kCommunicationDataWaitRequest, states::kSetupCommunicationDataError},
        {states::kCommunicationDataWaitResponse, states::kCommunicationDataValidateResponse},
        {states::kCommunicationDataWaitResponse, states::kSetupCommunicationDataError},
        {states::kCommunicationDataValidateRequest, states::kCommunicationDataSendResponse},
        {states::kCommunicationDataValidateRequest, states::kSetupCommunicationDataError},
        {states::kCommunicationDataValidateResponse, states::kCommunicationDataWaitAccept},
        {states::kCommunicationDataValidateResponse, states::kSetupCommunicationDataError},
        {states::kCommunicationDataSendResponse, states::kCommunicationDataWaitApprove},
        {states::kCommunicationDataSendResponse, states::kSetupCommunicationDataError},
        {states::kCommunicationDataWaitAccept, states::kSetupCommunicationDataSuccess},
        {states::kCommunicationDataWaitAccept, states::kSetupCommunicationDataError},
        {states::kCommunicationDataWaitApprove, states::kSetupCommunicationDataSuccess},
        {states::kCommunicationDataWaitApprove, states::kSetupCommunicationDataError},
        {states::kSetupCommunicationDataSuccess, states::kStartSwap},
        {X::kBtcStart, X::kBtcInitTxSend},
        {X::kBtcEnd, states::kEndSwap},
        {X::kBtcInitTxSend, X::kBtcInitTxWait},
        {X::kBtcInitTxSend, X::kBtcInitTxError},
        {X::kBtcInitTxWait, X::kBtcInitTxVerify},
        {X::kBtcInitTxWait, X::kBtcInitTxError},
        {X::kBtcInitTxVerify, X::kBtcInitTxSuccess},
        {X::kBtcInitTxVerify, X::kBtcInitTxError},
        {X::kBtcInitTxSuccess, X::kBtcFundSend},
        {X::kBtcInitTxError, states::kSetErrorState},
        {X::kBtcFundSend, X::kBtcFundWaitConfirm},
        {X::kBtcFundSend, X::kBtcInitTxSend},
        {X::kBtcFundSend, X::kBtcEnd},
        {X::kBtcFundSend, X::kBtcFundError},
        {X::kBtcFundWaitConfirm, X::kBtcFundWaitVerify},
        {X::kBtcFundWaitConfirm, X::kBtcFundError},
        {X::kBtcFundWaitVerify, X::kBtcFundWait},
        {X::kBtcFundWaitVerify, X::kBtcCancelSend},
        {X::kBtcFundWaitVerify, X::kBtcFundError},
        {X::kBtcFundWait, X::kBtcFundVerify},
        {X::kBtcFundWait, X::kBtcCancelSend},
        {X::kBtcFundWait, X::kBtcFundError},
        {X::kBtcFundVerify, X::kBtcFundSuccess},
        {X::kBtcFundVerify, X::kBtcCancelSend},
        {X::kBtcFundVerify, X::kBtcFundError},
        {X::kBtcFundSuccess, X::kBtcSecretSend},
        {X::kBtcFundError, states::kSetErrorState},
        {X::kBtcSecretSend, X::kBtcSecretWaitVerify},
        {X::kBtcSecretSend, X::kBtcCancelSend},
        {X::kBtcSecretSend, X::kBtcSecretError},
        {X::kBtcSecretWaitVerify, X::kBtcSecretSuccess},
        {X::kBtcSecretWaitVerify, X::kBtcCancelSend},
        {X::kBtcSecretWaitVerify, X::kBtcSecretError},
        {X::kBtcSecretSuccess, X::kBtcRedeemScan},
        {X::kBtcSecretError, states::kSetErrorState},
        {X::kBtcRedeemScan, X::kBtcRedeemWait},
        {X::kBtcRedeemScan, X::kBtcRedeemSend},
        {X::kBtcRedeemScan, X::kBtcCancelSend},
        {X::kBtcRedeemScan, X::kBtcRedeemError},
        {X::kBtcRedeemWait, X::kBtcRedeemSend},
        {X::kBtcRedeemWait, X::kBtcRedeemScan},
        {X::kBtcRedeemWait, X::kBtcCancelSend},
        {X::kBtcRedeemWait, X::kBtcRedeemError},
        {X::kBtcRedeemSend, X::kBtcRedeemWaitConfirm},
        {X::kBtcRedeemSend, X::kBtcRedeemError},
        {X::kBtcRedeemWaitConfirm, X::kBtcRedeemSuccess},
        {X::kBtcRedeemWaitConfirm, X::kBtcRedeemError},
        {X::kBtcRedeemSuccess, X::kBtcEnd},
        {X::kBtcRedeemError, states::kSetErrorState},
        {X::kBtcCancelSend, X::kBtcCancelWaitConfirm},
        {X::kBtcCancelSend, X::kBtcRedeemScan},
        {X::kBtcCancelSend, X::kBtcCancelError},
        {X::kBtcCancelWaitConfirm, X::kBtcCancelSuccess},
        {X::kBtcCancelWaitConfirm, X::kBtcRedeemScan},
        {X::kBtcCancelWaitConfirm, X::kBtcCancelError},
        {X::kBtcCancelSuccess, X::kBtcRefundSend},
        {X::kBtcCancelError, states::kSetErrorState},
        {X::kBtcRefundSend, X::kBtcRefundWaitConfirm},
        {X::kBtcRefundSend, X::kBtcEnd},
        {X::kBtcRefundSend, X::kBtcRefundError},
        {X::kBtcRefundWaitConfirm, X::kBtcRefundSuccess},
        {X::kBtcRefundWaitConfirm, X::kBtcRefundError},
        {X::kBtcRefundSuccess, X::kBtcEnd},
        {X::kBtcRefundError, states::kSetErrorState},
        {X::kXmrStart, X::kXmrInitTxWait},
        {X::kXmrEnd, states::kEndSwap},
        {X::kXmrInitTxWait, X::kXmrInitTxVerify},
        {X::kXmrInitTxWait, X::kXmrInitTxError},
        {X::kXmrInitTxVerify, X::kXmrInitTxSend},
        {X::kXmrInitTxVerify, X::kXmrInitTxError},
        {X::kXmrInitTxSend, X::kXmrInitTxWaitApprove},
        {X::kXmrInitTxSend, X::kXmrInitTxError},
        {X::kXmrInitTxWaitApprove, X::kXmrInitTxSuccess},
        {X::kXmrInitTxWaitApprove, X::kXmrInitTxError},
        {X::kXmrInitTxSuccess, X::kXmrFundWait},
        {X::kXmrInitTxError, states::kSetErrorState},
        {X::kXmrFundWait, X::kXmrFundVerify},
        {X::kXmrFundWait, X::kXmrInitTxWait},
        {X::kXmrFundWait, X::kXmrEnd},
        {X::kXmrFundWait, X::kXmrFundError},
        {X::kXmrFundVerify, X::kXmrFundSend},
        {X::kXmrFundVerify, X::kXmrEnd},
        {X::kXmrFundVerify, X::kXmrFundError},
        {X::kXmrFundSend, X::kXmrFundWaitConfirm},
        {X::kXmrFundSend, X::kXmrEnd},
        {X::kXmrFundSend, X::kXmrFundError},
        {X::kXmrFundWaitConfirm, X::kXmrFundWaitVerify},
        {X::kXmrFundWaitConfirm, X::kXmrFundError},
        {X::kXmrFundWaitVerify, X::kXmrFundSuccess},
        {X::kXmrFundWaitVerify, X::kXmrCancelSend},
        {X::kXmrFundWaitVerify, X::kXmrFundError},
        {X::kXmrFundSuccess, X::kXmrSecretWait},
        {X::kXmrFundError, states::kSetErrorState},
        {X::kXmrSecretWait, X::kXmrSecretVerify},
        {X::kXmrSecretWait, X::kXmrCancelSend},
        {X::kXmrSecretWait, X::kXmrSecretError},
        {X::kXmrSecretVerify, X::kXmrSecretSuccess},
        {X::kXmrSecretVerify, X::kXmrSecretWait},
        {X::kXmrSecretVerify, X::kXmrCancelSend},
        {X::kXmrSecretVerify, X::kXmrSecretError},
        {X::kXmrSecretSuccess, X::kXmrRedeemSend},
        {X::kXmrSecretError, states::kSetErrorState},
        {X::kXmrRedeemSend, X::kXmrRedeemWaitConfirm},
        {X::kXmrRedeemSend, X::kXmrCancelSend},
        {X::kXmrRedeemSend, X::kXmrRedeemError},
        {X::kXmrRedeemWaitConfirm, X::kXmrRedeemSuccess},
        {X::kXmrRedeemWaitConfirm, X::kXmrCancelSend},
        {X::kXmrRedeemWaitConfirm, X::kXmrRedeemError},
        {X::kXmrRedeemSuccess, X::kXmrEnd},
        {X::kXmrRedeemError, states::kSetErrorState},
        {X::kXmrCancelSend, X::kXmrCancelWaitConfirm},
        {X::kXmrCancelSend, X::kXmrRedeemWaitConfirm},
        {X::kXmrCancelSend, X::kXmrEnd},
        {X::kXmrCancelSend, X::kXmrCancelError},
        {X::kXmrCancelWaitConfirm, X::kXmrCancelSuccess},
        {X::kXmrCancelWaitConfirm, X::kXmrRedeemWaitConfirm},
        {X::kXmrCancelWaitConfirm, X::kXmrCancelError},
        {X::kXmrCancelSuccess, X::kXmrRefundScan},
        {X::kXmrCancelError, states::kSetErrorState},
        {X::kXmrRefundScan, X::kXmrRefundWait},
        {X::kXmrRefundScan, X::kXmrRefundSend},
        {X::kXmrRefundScan, X::kXmrPunishSend},
        {X::kXmrRefundScan, X::kXmrRefundError},
        {X::kXmrRefundWait, X::kXmrRefundSend},
        {X::kXmrRefundWait, X::kXmrRefundScan},
        {X::kXmrRefundWait, X::kXmrPunishSend},
        {X::kXmrRefundWait, X::kXmrRefundError},
        {X::kXmrRefundSend, X::kXmrRefundWaitConfirm},
        {X::kXmrRefundSend, X::kXmrRefundError},
        {X::kXmrRefundWaitConfirm, X::kXmrRefundSuccess},
        {X::kXmrRefundWaitConfirm, X::kXmrRefundError},
        {X::kXmrRefundSuccess, X::kXmrEnd},
        {X::kXmrRefundError, states::kSetErrorState},
        {X::kXmrPunishSend, X::kXmrPunishWaitConfirm},
        {X::kXmrPunishSend, X::kXmrRefundScan},
        {X::kXmrPunishSend, X::kXmrPunishError},
        {X::kXmrPunishWaitConfirm, X::kXmrPunishSuccess},
        {X::kXmrPunishWaitConfirm, X::kXmrPunishError},
        {X::kXmrPunishSuccess, X::kXmrEnd},
        {X::kXmrPunishError, states::kSetErrorState},
    };
    if (!AddMoves(*machine, frame)) {
        return false;
    }
    const std::shared_ptr<IState> restore = machine->GetState(states::kRestore);
    const std::shared_ptr<IState> keysRestore = machine->GetState(states::kSwapKeysRestore);
    for (const auto& [name, state] : machine->GetStates()) {
        if (!restore->AddNextState(state) || !keysRestore->AddNextState(state)) {
            return false;
        }
    }
    if (!AddMoves(*machine, phases)) {
        return false;
    }
    return machine->SetCurrentState(machine->GetState(states::kStart));
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
