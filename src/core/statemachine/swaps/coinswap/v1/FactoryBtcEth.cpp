/*
 * Holds the table of states for a swap between a Bitcoin-like coin and an Ethereum one, and builds
 * the machine from it. A common opening covers roles, clock and balance, the setup rows follow,
 * and then come two parallel tracks, kBtc and kXxx. kStartSwap picks one of them and no row
 * crosses to the other, so one run stays on its track until that track's end state leads to
 * kEndSwap or an error leads to kSetErrorState. The table is made afresh on each call and holds no
 * state of the running swap.
 */
#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Each row ties a state to its handler, its permitted next states and the limit on its wait. Where
// a deadline names a state, that state is also in the same row's next list, and both must change
// together. kBtcFundSend, for example, may move to kBtcFundWaitConfirm, kBtcEnd or kBtcFundError,
// and its funding window names kBtcEnd, the exit for a side that has not locked its coins. The
// balance check splits by chain as well: kCheckBalance leads to the kBtc or the kXxx pair of
// states, and both meet again at kCheckBalanceSuccess.
std::vector<StateRow> Factory::BtcEthRows() {
    using namespace states;
    // Supplies the handlers that do not depend on the pair: start, end, swap info and clock check.
    const WorkerCreatorCommon shared;
    // Supplies the handlers for the remaining rows written here, and is also what SetupRows takes
    // its handlers from, so the setup steps run with this pair's own work.
    const WorkerCreatorBtcEth pair;
    using D = StateDeadline;
    // Every state, in the order of creation, with its handler, the states it may move to and what ends its
    // wait. The checks of the counterparty's funding may also turn to this side's refund (Alice, locked
    // first) or end (Bob, who locked nothing) while the funding they wait for does not confirm or once they
    // refuse it, and a redeem of the counterparty's script that can never confirm (the script was refunded)
    // turns to the refund of this side's contract.
    std::vector<StateRow> rows = {
        {kStart, shared.Start(), {kSetSwapInfo}, D::NoWait()},
        {kEnd, shared.End(), {}, D::NoWait()},
        {kSetSwapInfo, shared.SetSwapInfo(), {kSetSwapRoles}, D::NoWait()},
        {kUtcTimeCheck, shared.UtcTimeCheck(), {kCheckBalance, kSetErrorState},
         D::OwnTimeout("the clock check's time-out", kSetErrorState)},
        {kStartSwap, pair.StartSwap(), {kBtcStart, kXxxStart}, D::NoWait()},
        {kEndSwap, pair.EndSwap(), {kSwapKeysFree}, D::NoWait()},
        {kSetSwapRoles, pair.SetSwapRoles(), {kUtcTimeCheck, kSetErrorState}, D::NoWait()},
        {kSetErrorState, pair.SetErrorState(), {kProcessErrorState}, D::NoWait()},
        {kProcessErrorState, pair.ProcessErrorState(), {kSwapKeysFree},
         D::LockTime("this side's lock time, then its refund", kSwapKeysFree)},
        {kSetFinishedState, pair.SetFinishedState(), {kWaitSendMessages}, D::NoWait()},
        {kWaitSendMessages, pair.WaitSendMessages(), {kEnd},
         D::OwnTimeout("a message's lifetime (a day)", kEnd)},
        {kCheckBalance, pair.CheckBalance(), {kBtcCheckBalance, kXxxCheckBalance, kCheckBalanceError},
         D::NoWait()},
        {kBtcCheckBalance, pair.BtcCheckBalance(), {kBtcWaitCheckBalance, kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", kCheckBalanceError)},
        {kBtcWaitCheckBalance, pair.BtcWaitCheckBalance(), {kCheckBalanceSuccess, kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", kCheckBalanceError)},
        {kXxxCheckBalance, pair.XxxCheckBalance(), {kXxxWaitCheckBalance, kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", kCheckBalanceError)},
        {kXxxWaitCheckBalance, pair.XxxWaitCheckBalance(), {kCheckBalanceSuccess, kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", kCheckBalanceError)},
        {kCheckBalanceSuccess, pair.CheckBalanceSuccess(), {kSetupSwap}, D::NoWait()},
        {kCheckBalanceError, pair.CheckBalanceError(), {kSetErrorState}, D::NoWait()},
        {kRestore, pair.Restore(), {}, D::NoWait()},
        {kSwapKeysRestore, pair.SwapKeysRestore(), {}, D::NoWait()},
    };
    // Called once and stored, since the insert below needs a begin and an end from the same
    // vector. The setup rows also complete the graph: kCheckBalanceSuccess leads to kSetupSwap and
    // kEndSwap to kSwapKeysFree, yet neither target has a row written in this function. In the
    // same way, no row written here leads to kStartSwap or kSetFinishedState.
    const std::vector<StateRow> setup = SetupRows(pair);
    rows.insert(rows.end(), setup.begin(), setup.end());
    // The tracks look alike but are not copies, so a change to one must not be pasted blindly into
    // the other. The kXxx track can deploy a contract before it funds, from kXxxFund when it locks
    // first or from kXxxFundVerify when it locks second. Four confirmation waits may return to
    // their send: kXxxDeployWaitConfirm, kXxxFundWaitConfirm, kXxxRefundWaitConfirm and
    // kBtcRedeemWaitConfirm; the other three may not. kBtcRefundSend may turn back to the redeem,
    // whereas on the kXxx track that move exists only from kXxxRefundWaitConfirm.
    rows.insert(rows.end(), {
        {kBtcStart, pair.BtcStart(), {kBtcFund}, D::NoWait()},
        {kBtcEnd, pair.BtcEnd(), {kEndSwap}, D::NoWait()},
        {kBtcFund, pair.BtcFund(), {kBtcFundSend, kBtcFundWait, kBtcFundError}, D::NoWait()},
        {kBtcFundSend, pair.BtcFundSend(), {kBtcFundWaitConfirm, kBtcEnd, kBtcFundError},
         D::FundingWindow("the funding window", kBtcEnd)},
        {kBtcFundWaitConfirm, pair.BtcFundWaitConfirm(), {kBtcFundWaitVerify, kBtcFundError},
         D::Blocks("its confirmations; bumped while stuck", kBtcFundWaitVerify)},
        {kBtcFundWaitVerify, pair.BtcFundWaitVerify(), {kBtcFundWait, kBtcFundSuccess, kBtcRefund, kBtcFundError},
         D::LockTime("this side's lock time", kBtcRefund)},
        {kBtcFundWait, pair.BtcFundWait(), {kBtcFundVerify, kBtcRefund, kBtcEnd, kBtcFundError},
         D::FundingWindow("the funding window (Alice: her lock time)", kBtcEnd)},
        {kBtcFundVerify, pair.BtcFundVerify(), {kBtcFundSend, kBtcFundSuccess, kBtcRefund, kBtcEnd, kBtcFundError},
         D::FundingWindow("the funding window (Alice: her lock time)", kBtcEnd)},
        {kBtcFundSuccess, pair.BtcFundSuccess(), {kBtcRedeem}, D::NoWait()},
        {kBtcFundError, pair.BtcFundError(), {kSetErrorState}, D::NoWait()},
        {kBtcRedeem, pair.BtcRedeem(), {kBtcRedeemScan, kBtcRedeemSend, kBtcRedeemError}, D::NoWait()},
        {kBtcRedeemScan, pair.BtcRedeemScan(), {kBtcRedeemWait, kBtcRedeemSend, kBtcRefund, kBtcRedeemError},
         D::LockTime("this side's lock time", kBtcRefund)},
        {kBtcRedeemWait, pair.BtcRedeemWait(), {kBtcRedeemSend, kBtcRedeemScan, kBtcRefund, kBtcRedeemError},
         D::LockTime("this side's lock time", kBtcRefund)},
        {kBtcRedeemSend, pair.BtcRedeemSend(), {kBtcRedeemWaitConfirm, kBtcRefund, kBtcRedeemError},
         D::LockTime("the lock times (Alice: Bob's, less a margin)", kBtcRefund)},
        {kBtcRedeemWaitConfirm, pair.BtcRedeemWaitConfirm(),
         {kBtcRedeemSend, kBtcRefund, kBtcRedeemSuccess, kBtcRedeemError},
         D::Blocks("its confirmations; bumped while stuck", kBtcRedeemSuccess)},
        {kBtcRedeemSuccess, pair.BtcRedeemSuccess(), {kBtcEnd}, D::NoWait()},
        {kBtcRedeemError, pair.BtcRedeemError(), {kSetErrorState}, D::NoWait()},
        {kBtcRefund, pair.BtcRefund(), {kBtcRefundSend, kBtcRefundError}, D::NoWait()},
        {kBtcRefundSend, pair.BtcRefundSend(), {kBtcRefundWaitConfirm, kBtcRedeem, kBtcRefundError},
         D::LockTime("this side's lock time, when the refund may go", kBtcRefundWaitConfirm)},
        {kBtcRefundWaitConfirm, pair.BtcRefundWaitConfirm(), {kBtcRefundSuccess, kBtcRedeem, kBtcRefundError},
         D::Blocks("its confirmations; bumped while stuck", kBtcRefundSuccess)},
        {kBtcRefundSuccess, pair.BtcRefundSuccess(), {kBtcEnd}, D::NoWait()},
        {kBtcRefundError, pair.BtcRefundError(), {kSetErrorState}, D::NoWait()},
        {kXxxStart, pair.XxxStart(), {kXxxFund}, D::NoWait()},
        {kXxxEnd, pair.XxxEnd(), {kEndSwap}, D::NoWait()},
        {kXxxFund, pair.XxxFund(), {kXxxDeploySend, kXxxFundSend, kXxxFundWait, kXxxFundError}, D::NoWait()},
        {kXxxDeploySend, pair.XxxDeploySend(), {kXxxDeployWaitConfirm, kXxxEnd, kXxxFundError},
         D::FundingWindow("the funding window", kXxxEnd)},
        {kXxxDeployWaitConfirm, pair.XxxDeployWaitConfirm(), {kXxxDeploySend, kXxxFundSend, kXxxFundError},
         D::Blocks("its confirmations; replaced while stuck", kXxxFundSend)},
        {kXxxFundSend, pair.XxxFundSend(), {kXxxFundWaitConfirm, kXxxEnd, kXxxFundError},
         D::FundingWindow("the funding window", kXxxEnd)},
        {kXxxFundWaitConfirm, pair.XxxFundWaitConfirm(), {kXxxFundSend, kXxxFundWaitVerify, kXxxFundError},
         D::Blocks("its confirmations; bumped while stuck", kXxxFundWaitVerify)},
        {kXxxFundWaitVerify, pair.XxxFundWaitVerify(), {kXxxFundWait, kXxxRefund, kXxxFundSuccess, kXxxFundError},
         D::LockTime("this side's lock time", kXxxRefund)},
        {kXxxFundWait, pair.XxxFundWait(), {kXxxFundVerify, kXxxRefund, kXxxEnd, kXxxFundError},
         D::FundingWindow("the funding window (Alice: her lock time)", kXxxEnd)},
        {kXxxFundVerify, pair.XxxFundVerify(),
         {kXxxDeploySend, kXxxFundSend, kXxxFundSuccess, kXxxRefund, kXxxEnd, kXxxFundError},
         D::FundingWindow("the funding window (Alice: her lock time)", kXxxEnd)},
        {kXxxFundSuccess, pair.XxxFundSuccess(), {kXxxRedeem}, D::NoWait()},
        {kXxxFundError, pair.XxxFundError(), {kSetErrorState}, D::NoWait()},
        {kXxxRedeem, pair.XxxRedeem(), {kXxxRedeemScan, kXxxRedeemSend, kXxxRedeemError}, D::NoWait()},
        {kXxxRedeemScan, pair.XxxRedeemScan(), {kXxxRedeemWait, kXxxRedeemSend, kXxxRefund, kXxxRedeemError},
         D::LockTime("this side's lock time", kXxxRefund)},
        {kXxxRedeemWait, pair.XxxRedeemWait(), {kXxxRedeemSend, kXxxRedeemScan, kXxxRefund, kXxxRedeemError},
         D::LockTime("this side's lock time", kXxxRefund)},
        {kXxxRedeemSend, pair.XxxRedeemSend(), {kXxxRedeemWaitConfirm, kXxxRefund, kXxxRedeemError},
         D::LockTime("the lock times (Alice: Bob's, less a margin)", kXxxRefund)},
        {kXxxRedeemWaitConfirm, pair.XxxRedeemWaitConfirm(), {kXxxRedeemSuccess, kXxxRefund, kXxxRedeemError},
         D::Blocks("its confirmations; bumped while stuck", kXxxRedeemSuccess)},
        {kXxxRedeemSuccess, pair.XxxRedeemSuccess(), {kXxxEnd}, D::NoWait()},
        {kXxxRedeemError, pair.XxxRedeemError(), {kSetErrorState}, D::NoWait()},
        {kXxxRefund, pair.XxxRefund(), {kXxxRefundSend, kXxxRefundError}, D::NoWait()},
        {kXxxRefundSend, pair.XxxRefundSend(), {kXxxRefundWaitConfirm, kXxxRefundError},
         D::LockTime("this side's lock time, when the refund may go", kXxxRefundWaitConfirm)},
        {kXxxRefundWaitConfirm, pair.XxxRefundWaitConfirm(),
         {kXxxRefundSend, kXxxRefundSuccess, kXxxRedeem, kXxxRefundError},
         D::Blocks("its confirmations; bumped while stuck", kXxxRefundSuccess)},
        {kXxxRefundSuccess, pair.XxxRefundSuccess(), {kXxxEnd}, D::NoWait()},
        {kXxxRefundError, pair.XxxRefundError(), {kSetErrorState}, D::NoWait()},
    });
    // The vector now runs from the common rows through setup and the kBtc track to the kXxx track.
    // This is also the order in which the states are created, so a row's place matters beyond
    // readability.
    return rows;
}

// Expects a machine that already carries its "common" context, as MakeMachine provides. A null
// machine or one without that context gives false before any row is built, leaving the machine
// untouched.
bool Factory::BuildBtcEthStates(const std::shared_ptr<IStateMachine>& machine) {
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext(machines::kCommonContext) : nullptr;
    if (!common) {
        return false;
    }
    // kRestore and kSwapKeysRestore have rows with no next states and are named again here, which
    // sets them apart from kEnd, whose empty list simply means the swap is over. Removing either
    // from this list would leave a state without any move of its own in the table.
    return BuildStates(machine, common, BtcEthRows(), {states::kRestore, states::kSwapKeysRestore});
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
