/*
 * Builds the state table for one side of a swap in which both sides share the single "xxx-" track,
 * and hands it to BuildStates to become a machine. EthEthRows joins three runs of rows in a fixed
 * order: the opening, balance check and error path, then the rows of SetupRows, then funding,
 * redeem and refund. A row ties a state to its handler, its moves and its deadline, so the control
 * flow is data here and the work sits in the handlers of the two worker creators.
 * BuildEthEthStates looks up the common context first and builds nothing without it.
 */
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The state a deadline names is also in the same row's list of moves, throughout both lists below,
// so a change to one has to be carried into the other. kSetupSwap and kSwapKeysFree are targets in
// the first list but have no row in either list, so the table is complete only if SetupRows brings
// them.
std::vector<StateRow> Factory::EthEthRows() {
    // Both creators are destroyed when this method returns, while the handlers they made travel on
    // inside the rows, so a handler must not hold a reference to its creator.
    const WorkerCreatorCommon shared;
    // In these lists just the start, end, swap info and clock check states take their handler from
    // shared. The others come from pair, even those whose state names recur in the tables of other
    // pairs, such as kSetErrorState.
    const WorkerCreatorEthEth pair;
    using D = StateDeadline;
    // Every state, in the order of creation, with its handler, the states it may move to and what ends its
    // wait. The check of the counterparty's contract turns to this side's refund (Alice, locked first) or end
    // (Bob, who locked nothing) once it refuses the contract.
    std::vector<StateRow> rows = {
        {states::kStart, shared.Start(), {states::kSetSwapInfo}, D::NoWait()},
        {states::kEnd, shared.End(), {}, D::NoWait()},
        {states::kSetSwapInfo, shared.SetSwapInfo(), {states::kSetSwapRoles}, D::NoWait()},
        {states::kUtcTimeCheck, shared.UtcTimeCheck(), {states::kCheckBalance, states::kSetErrorState},
         D::OwnTimeout("the clock check's time-out", states::kSetErrorState)},
        {states::kStartSwap, pair.StartSwap(), {states::kXxxStart}, D::NoWait()},
        {states::kEndSwap, pair.EndSwap(), {states::kSwapKeysFree}, D::NoWait()},
        {states::kSetSwapRoles, pair.SetSwapRoles(), {states::kUtcTimeCheck, states::kSetErrorState},
         D::NoWait()},
        {states::kSetErrorState, pair.SetErrorState(), {states::kProcessErrorState}, D::NoWait()},
        {states::kProcessErrorState, pair.ProcessErrorState(), {states::kSwapKeysFree},
         D::LockTime("this side's lock time, then its refund", states::kSwapKeysFree)},
        {states::kSetFinishedState, pair.SetFinishedState(), {states::kWaitSendMessages}, D::NoWait()},
        {states::kWaitSendMessages, pair.WaitSendMessages(), {states::kEnd},
         D::OwnTimeout("a message's lifetime (a day)", states::kEnd)},
        {states::kCheckBalance, pair.CheckBalance(), {states::kXxxCheckBalance, states::kCheckBalanceError},
         D::NoWait()},
        {states::kXxxCheckBalance, pair.XxxCheckBalance(), {states::kXxxWaitCheckBalance, states::kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", states::kCheckBalanceError)},
        {states::kXxxWaitCheckBalance, pair.XxxWaitCheckBalance(),
         {states::kCheckBalanceSuccess, states::kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", states::kCheckBalanceError)},
        {states::kCheckBalanceSuccess, pair.CheckBalanceSuccess(), {states::kSetupSwap}, D::NoWait()},
        {states::kCheckBalanceError, pair.CheckBalanceError(), {states::kSetErrorState}, D::NoWait()},
        {states::kRestore, pair.Restore(), {}, D::NoWait()},
        {states::kSwapKeysRestore, pair.SwapKeysRestore(), {}, D::NoWait()},
    };
    // Taking pair as the argument lets the setup phase use this pair's own handlers while its rows
    // are written once for the other pairs too.
    const std::vector<StateRow> setup = SetupRows(pair);
    rows.insert(rows.end(), setup.begin(), setup.end());
    // Both sides use these rows and part at kXxxFund. The side that locks first goes through
    // deploy, fund and confirm, then kXxxFundWaitVerify, kXxxFundWait, kXxxFundVerify and
    // kXxxFundSuccess. The other side enters at kXxxFundWait, and its kXxxFundVerify leads back to
    // kXxxDeploySend or kXxxFundSend, after which kXxxFundWaitVerify can go straight to
    // kXxxFundSuccess. Without those backward moves the second side could not fund after its
    // check.
    rows.insert(rows.end(), {
        {states::kXxxStart, pair.XxxStart(), {states::kXxxFund}, D::NoWait()},
        {states::kXxxEnd, pair.XxxEnd(), {states::kEndSwap}, D::NoWait()},
        {states::kXxxFund, pair.XxxFund(),
         {states::kXxxDeploySend, states::kXxxFundSend, states::kXxxFundWait, states::kXxxFundError},
         D::NoWait()},
        {states::kXxxDeploySend, pair.XxxDeploySend(),
         {states::kXxxDeployWaitConfirm, states::kXxxEnd, states::kXxxFundError},
         D::FundingWindow("the funding window", states::kXxxEnd)},
        {states::kXxxDeployWaitConfirm, pair.XxxDeployWaitConfirm(),
         {states::kXxxDeploySend, states::kXxxFundSend, states::kXxxFundError},
         D::Blocks("its confirmations; replaced while stuck", states::kXxxFundSend)},
        {states::kXxxFundSend, pair.XxxFundSend(), {states::kXxxFundWaitConfirm, states::kXxxEnd, states::kXxxFundError},
         D::FundingWindow("the funding window", states::kXxxEnd)},
        {states::kXxxFundWaitConfirm, pair.XxxFundWaitConfirm(),
         {states::kXxxFundSend, states::kXxxFundWaitVerify, states::kXxxFundError},
         D::Blocks("its confirmations; bumped while stuck", states::kXxxFundWaitVerify)},
        {states::kXxxFundWaitVerify, pair.XxxFundWaitVerify(),
         {states::kXxxFundWait, states::kXxxRefund, states::kXxxFundSuccess, states::kXxxFundError},
         D::LockTime("this side's lock time", states::kXxxRefund)},
        {states::kXxxFundWait, pair.XxxFundWait(),
         {states::kXxxFundVerify, states::kXxxRefund, states::kXxxEnd, states::kXxxFundError},
         D::FundingWindow("the funding window (Alice: her lock time)", states::kXxxEnd)},
        {states::kXxxFundVerify, pair.XxxFundVerify(),
         {states::kXxxDeploySend, states::kXxxFundSend, states::kXxxFundSuccess, states::kXxxRefund, states::kXxxEnd,
          states::kXxxFundError},
         D::FundingWindow("the funding window (Alice: her lock time)", states::kXxxEnd)},
        {states::kXxxFundSuccess, pair.XxxFundSuccess(), {states::kXxxRedeem}, D::NoWait()},
        {states::kXxxFundError, pair.XxxFundError(), {states::kSetErrorState}, D::NoWait()},
        {states::kXxxRedeem, pair.XxxRedeem(), {states::kXxxRedeemScan, states::kXxxRedeemSend, states::kXxxRedeemError},
         D::NoWait()},
        {states::kXxxRedeemScan, pair.XxxRedeemScan(),
         {states::kXxxRedeemWait, states::kXxxRedeemSend, states::kXxxRefund, states::kXxxRedeemError},
         D::LockTime("this side's lock time", states::kXxxRefund)},
        {states::kXxxRedeemWait, pair.XxxRedeemWait(),
         {states::kXxxRedeemSend, states::kXxxRedeemScan, states::kXxxRefund, states::kXxxRedeemError},
         D::LockTime("this side's lock time", states::kXxxRefund)},
        {states::kXxxRedeemSend, pair.XxxRedeemSend(),
         {states::kXxxRedeemWaitConfirm, states::kXxxRefund, states::kXxxRedeemError},
         D::LockTime("the lock times (Alice: Bob's, less a margin)", states::kXxxRefund)},
        {states::kXxxRedeemWaitConfirm, pair.XxxRedeemWaitConfirm(),
         {states::kXxxRedeemSend, states::kXxxRefund, states::kXxxRedeemSuccess, states::kXxxRedeemError},
         D::Blocks("its confirmations; bumped while stuck", states::kXxxRedeemSuccess)},
        {states::kXxxRedeemSuccess, pair.XxxRedeemSuccess(), {states::kXxxEnd}, D::NoWait()},
        {states::kXxxRedeemError, pair.XxxRedeemError(), {states::kSetErrorState}, D::NoWait()},
        {states::kXxxRefund, pair.XxxRefund(), {states::kXxxRefundSend, states::kXxxRefundError},
         D::NoWait()},
        {states::kXxxRefundSend, pair.XxxRefundSend(), {states::kXxxRefundWaitConfirm, states::kXxxRefundError},
         D::LockTime("this side's lock time, when the refund may go", states::kXxxRefundWaitConfirm)},
        {states::kXxxRefundWaitConfirm, pair.XxxRefundWaitConfirm(),
         {states::kXxxRefundSend, states::kXxxRedeem, states::kXxxRefundSuccess, states::kXxxRefundError},
         D::Blocks("its confirmations; bumped while stuck", states::kXxxRefundSuccess)},
        {states::kXxxRefundSuccess, pair.XxxRefundSuccess(), {states::kXxxEnd}, D::NoWait()},
        {states::kXxxRefundError, pair.XxxRefundError(), {states::kSetErrorState}, D::NoWait()},
    });
    // Deadlines differ in direction. A closed funding window takes kXxxDeploySend and kXxxFundSend
    // to kXxxEnd, and a lock time takes kXxxFundWaitVerify and the redeem scan, wait and send to
    // kXxxRefund. For kXxxRefundSend the lock time opens the step instead, so it names the forward
    // state. A refund is not one-way either: kXxxRefundWaitConfirm may still return to kXxxRedeem.
    return rows;
}

bool Factory::BuildEthEthStates(const std::shared_ptr<IStateMachine>& machine) {
    // The conditional keeps a null machine from being dereferenced and folds both failures, no
    // machine and no common context, into the one null check below.
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext(machines::kCommonContext) : nullptr;
    if (!common) {
        return false;
    }
    // The rows are made only on this path, so a failed lookup creates no handler. kRestore and
    // kSwapKeysRestore have empty move lists in the table and are named here instead; kEnd is
    // empty too but is not named, which keeps it a final state.
    return BuildStates(machine, common, EthEthRows(), {states::kRestore, states::kSwapKeysRestore});
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
