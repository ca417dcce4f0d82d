/*
 * Lays out both sides of a swap between Monero and an asset on the Ethereum chain as one table of
 * states and builds a machine from it. The common opening leads through the balance check and the
 * setup rows to kStartSwap, where the machine takes the contract track or the Monero track. The
 * contract's two time windows shape most of the exits: they decide when Alice may refund, when Bob
 * may claim, and when a waiting state has to change course. XmrEthRows only describes this, while
 * BuildXmrEthStateMachine checks the machine and its common context and passes the rows on.
 */
#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The using directive below is local to this method, which is why the rows can write kStart while
// the build method further down has to write states::kRestore. In both lists each deadline names a
// state that is also among its row's moves; keep the two in step when an exit changes.
std::vector<StateRow> Factory::XmrEthRows() {
    using namespace states;
    // The handlers outlive this object, because the rows are returned and the creator is not. They
    // must therefore carry what they need themselves.
    const WorkerCreatorCommon shared;
    // Both tracks draw on this one creator, so the finished machine holds the handlers of Alice
    // and of Bob, whichever side it goes on to play.
    const WorkerCreatorXmrEth pair;
    using D = StateDeadline;
    // Every state, in the order of creation, with its handler, the states it may move to and what ends its
    // wait. Alice runs the "xxx-" track (the contract on the Ethereum chain), Bob the "xmr-" track.
    std::vector<StateRow> rows = {
        {kStart, shared.Start(), {kSetSwapInfo}, D::NoWait()},
        {kEnd, shared.End(), {}, D::NoWait()},
        {kSetSwapInfo, shared.SetSwapInfo(), {kSetSwapRoles}, D::NoWait()},
        {kUtcTimeCheck, shared.UtcTimeCheck(), {kCheckBalance, kSetErrorState},
         D::OwnTimeout("the clock check's time-out", kSetErrorState)},
        {kStartSwap, pair.StartSwap(), {kXxxStart, kXmrStart}, D::NoWait()},
        {kEndSwap, pair.EndSwap(), {kSwapKeysFree}, D::NoWait()},
        {kSetSwapRoles, pair.SetSwapRoles(), {kUtcTimeCheck, kSetErrorState}, D::NoWait()},
        {kSetErrorState, pair.SetErrorState(), {kProcessErrorState}, D::NoWait()},
        {kProcessErrorState, pair.ProcessErrorState(), {kSwapKeysFree},
         D::LockTime("this side's lock time, then its refund", kSwapKeysFree)},
        {kSetFinishedState, pair.SetFinishedState(), {kWaitSendMessages}, D::NoWait()},
        {kWaitSendMessages, pair.WaitSendMessages(), {kEnd},
         D::OwnTimeout("a message's lifetime (a day)", kEnd)},

        {kCheckBalance, pair.CheckBalance(), {kXxxCheckBalance, kXmrCheckBalance, kCheckBalanceError},
         D::NoWait()},
        {kXxxCheckBalance, pair.XxxCheckBalance(), {kXxxWaitCheckBalance, kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", kCheckBalanceError)},
        {kXxxWaitCheckBalance, pair.XxxWaitCheckBalance(), {kCheckBalanceSuccess, kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", kCheckBalanceError)},
        {kXmrCheckBalance, pair.XmrCheckBalance(), {kXmrWaitCheckBalance, kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", kCheckBalanceError)},
        {kXmrWaitCheckBalance, pair.XmrWaitCheckBalance(), {kCheckBalanceSuccess, kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", kCheckBalanceError)},
        {kCheckBalanceSuccess, pair.CheckBalanceSuccess(), {kSetupSwap}, D::NoWait()},
        {kCheckBalanceError, pair.CheckBalanceError(), {kSetErrorState}, D::NoWait()},

        {kRestore, pair.Restore(), {}, D::NoWait()},
        {kSwapKeysRestore, pair.SwapKeysRestore(), {}, D::NoWait()},
    };
    // These rows link the two lists. The first list ends its good path at kSetupSwap, which has no
    // row in either list, and the tracks are entered from kStartSwap, to which no row in either
    // list moves. Leaving the setup rows out would cut the opening off from the exchange.
    const std::vector<StateRow> setup = SetupRows(pair);
    // With 20 rows in the first list, the setup rows take the places from index 20 on, and
    // kXxxStart follows the last of them. Moves refer to states by name, so a row may point to one
    // that is created later.
    rows.insert(rows.end(), setup.begin(), setup.end());
    // Alice's kXxxFund can enter her funding chain at two points: kXxxFundGetAssetSend, which runs
    // on through the ERC-20 step, or kXxxFundCreateSend directly. Each waiting step there can
    // return to its send state, so a stuck transaction can be replaced. After the contract is
    // created, the first window's refund margin takes her to kXxxRefundSend, with no cancel step
    // between. kXxxSetReadyWaitConfirm differs: at the end of the first window it moves to
    // kXxxRedeemScan, since Bob may claim from then on even without her readiness.
    rows.insert(rows.end(), {
        {kXxxStart, pair.XxxStart(), {kXxxFund}, D::NoWait()},
        {kXxxEnd, pair.XxxEnd(), {kEndSwap}, D::NoWait()},
        {kXxxFund, pair.XxxFund(), {kXxxFundGetAssetSend, kXxxFundCreateSend, kXxxFundError}, D::NoWait()},
        {kXxxFundGetAssetSend, pair.XxxFundGetAssetSend(), {kXxxFundGetAssetWaitConfirm, kXxxFundError},
         D::NoWait()},
        {kXxxFundGetAssetWaitConfirm, pair.XxxFundGetAssetWaitConfirm(),
         {kXxxFundGetAssetSend, kXxxFundErc20Send, kXxxFundError},
         D::Blocks("its confirmations; replaced while stuck", kXxxFundErc20Send)},
        {kXxxFundErc20Send, pair.XxxFundErc20Send(), {kXxxFundErc20WaitConfirm, kXxxFundError}, D::NoWait()},
        {kXxxFundErc20WaitConfirm, pair.XxxFundErc20WaitConfirm(), {kXxxFundErc20Send, kXxxFundCreateSend, kXxxFundError},
         D::Blocks("its confirmations; replaced while stuck", kXxxFundCreateSend)},
        {kXxxFundCreateSend, pair.XxxFundCreateSend(), {kXxxFundCreateWaitConfirm, kXxxFundError},
         D::NoWait()},
        {kXxxFundCreateWaitConfirm, pair.XxxFundCreateWaitConfirm(),
         {kXxxFundCreateSend, kXxxFundWaitVerify, kXxxFundError},
         D::Blocks("its confirmations; replaced while stuck", kXxxFundWaitVerify)},
        {kXxxFundWaitVerify, pair.XxxFundWaitVerify(), {kXxxFundWait, kXxxRedeemScan, kXxxRefundSend, kXxxFundError},
         D::LockTime("the refund margin of the first window", kXxxRefundSend)},
        {kXxxFundWait, pair.XxxFundWait(), {kXxxFundVerify, kXxxRedeemScan, kXxxRefundSend, kXxxFundError},
         D::LockTime("the refund margin of the first window", kXxxRefundSend)},
        {kXxxFundVerify, pair.XxxFundVerify(), {kXxxFundSuccess, kXxxRedeemScan, kXxxRefundSend, kXxxFundError},
         D::LockTime("the refund margin of the first window", kXxxRefundSend)},
        {kXxxFundSuccess, pair.XxxFundSuccess(), {kXxxSetReadySend}, D::NoWait()},
        {kXxxFundError, pair.XxxFundError(), {kSetErrorState}, D::NoWait()},

        {kXxxSetReadySend, pair.XxxSetReadySend(),
         {kXxxSetReadyWaitConfirm, kXxxRedeemScan, kXxxRefundSend, kXxxSetReadyError},
         D::LockTime("the refund margin of the first window", kXxxRefundSend)},
        {kXxxSetReadyWaitConfirm, pair.XxxSetReadyWaitConfirm(),
         {kXxxSetReadySuccess, kXxxSetReadySend, kXxxRedeemScan, kXxxRefundSend, kXxxSetReadyError},
         D::LockTime("the first window", kXxxRedeemScan)},
        {kXxxSetReadySuccess, pair.XxxSetReadySuccess(), {kXxxRedeemScan}, D::NoWait()},
        {kXxxSetReadyError, pair.XxxSetReadyError(), {kSetErrorState}, D::NoWait()},
        {kXxxRedeemScan, pair.XxxRedeemScan(), {kXxxRedeemWait, kXxxRedeemSend, kXxxRefundSend, kXxxRedeemError},
         D::LockTime("the second window", kXxxRefundSend)},
        {kXxxRedeemWait, pair.XxxRedeemWait(), {kXxxRedeemSend, kXxxRedeemScan, kXxxRefundSend, kXxxRedeemError},
         D::LockTime("the second window", kXxxRefundSend)},
        {kXxxRedeemSend, pair.XxxRedeemSend(), {kXxxRedeemWaitConfirm, kXxxRedeemError}, D::NoWait()},
        {kXxxRedeemWaitConfirm, pair.XxxRedeemWaitConfirm(), {kXxxRedeemSuccess, kXxxRedeemError},
         D::Blocks("the sweep's confirmations", kXxxRedeemSuccess)},
        {kXxxRedeemSuccess, pair.XxxRedeemSuccess(), {kXxxEnd}, D::NoWait()},
        {kXxxRedeemError, pair.XxxRedeemError(), {kSetErrorState}, D::NoWait()},
        {kXxxRefundSend, pair.XxxRefundSend(), {kXxxRefundWaitConfirm, kXxxRefundError}, D::NoWait()},
        {kXxxRefundWaitConfirm, pair.XxxRefundWaitConfirm(),
         {kXxxRefundSend, kXxxRedeemScan, kXxxRefundSuccess, kXxxRefundError},
         D::Blocks("its confirmations; replaced while stuck", kXxxRefundSuccess)},
        {kXxxRefundSuccess, pair.XxxRefundSuccess(), {kXxxEnd}, D::NoWait()},
        {kXxxRefundError, pair.XxxRefundError(), {kSetErrorState}, D::NoWait()},

        {kXmrStart, pair.XmrStart(), {kXmrFundWait}, D::NoWait()},
        {kXmrEnd, pair.XmrEnd(), {kEndSwap}, D::NoWait()},
        {kXmrFundSend, pair.XmrFundSend(), {kXmrFundWaitConfirm, kXmrEnd, kXmrFundError},
         D::FundingWindow("the funding window, or the first window's margin", kXmrEnd)},
        {kXmrFundWaitConfirm, pair.XmrFundWaitConfirm(), {kXmrFundWaitVerify, kXmrFundError},
         D::Blocks("its confirmations (or the first window)", kXmrFundWaitVerify)},
        {kXmrFundWaitVerify, pair.XmrFundWaitVerify(), {kXmrFundSuccess, kXmrRedeemSend, kXmrRefundScan, kXmrFundError},
         D::LockTime("the first window", kXmrRedeemSend)},
        {kXmrFundWait, pair.XmrFundWait(), {kXmrFundVerify, kXmrEnd, kXmrFundError},
         D::FundingWindow("the funding window", kXmrEnd)},
        {kXmrFundVerify, pair.XmrFundVerify(), {kXmrFundSend, kXmrEnd, kXmrFundError},
         D::FundingWindow("the funding window", kXmrEnd)},
        {kXmrFundSuccess, pair.XmrFundSuccess(), {kXmrSetReadyScan}, D::NoWait()},
        {kXmrFundError, pair.XmrFundError(), {kSetErrorState}, D::NoWait()},
        {kXmrSetReadyScan, pair.XmrSetReadyScan(),
         {kXmrSetReadyWait, kXmrSetReadyVerify, kXmrRedeemSend, kXmrRefundScan, kXmrSetReadyError},
         D::LockTime("the first window", kXmrRedeemSend)},
        {kXmrSetReadyWait, pair.XmrSetReadyWait(),
         {kXmrSetReadyVerify, kXmrSetReadyScan, kXmrRedeemSend, kXmrRefundScan, kXmrSetReadyError},
         D::LockTime("the first window", kXmrRedeemSend)},
        {kXmrSetReadyVerify, pair.XmrSetReadyVerify(),
         {kXmrSetReadyScan, kXmrSetReadySuccess, kXmrRedeemSend, kXmrRefundScan, kXmrSetReadyError},
         D::LockTime("the first window", kXmrRedeemSend)},
        {kXmrSetReadySuccess, pair.XmrSetReadySuccess(), {kXmrRedeemSend}, D::NoWait()},
        {kXmrSetReadyError, pair.XmrSetReadyError(), {kSetErrorState}, D::NoWait()},
        {kXmrRedeemSend, pair.XmrRedeemSend(), {kXmrRedeemWaitConfirm, kXmrRefundScan, kXmrRedeemError},
         D::LockTime("the last quarter of the second window, on chain", kXmrRefundScan)},
        {kXmrRedeemWaitConfirm, pair.XmrRedeemWaitConfirm(),
         {kXmrRedeemSend, kXmrRefundScan, kXmrRedeemSuccess, kXmrRedeemError},
         D::Blocks("its confirmations; replaced before the margin", kXmrRedeemSuccess)},
        {kXmrRedeemSuccess, pair.XmrRedeemSuccess(), {kXmrEnd}, D::NoWait()},
        {kXmrRedeemError, pair.XmrRedeemError(), {kSetErrorState}, D::NoWait()},
        // Bob's watch for Alice's refund may turn to his claim between the windows, which the contract
        // allows without her readiness: no Alice can keep his XMR locked by never refunding.
        {kXmrRefundScan, pair.XmrRefundScan(), {kXmrRefundWait, kXmrRefundSend, kXmrRedeemSend, kXmrRefundError},
         D::LockTime("the first window (until the claim margin)", kXmrRedeemSend)},
        {kXmrRefundWait, pair.XmrRefundWait(), {kXmrRefundScan, kXmrRefundSend, kXmrRefundError},
         D::LockTime("the first window (through the scan)", kXmrRefundScan)},
        {kXmrRefundSend, pair.XmrRefundSend(), {kXmrRefundWaitConfirm, kXmrRefundError}, D::NoWait()},
        {kXmrRefundWaitConfirm, pair.XmrRefundWaitConfirm(), {kXmrRefundSuccess, kXmrRefundError},
         D::Blocks("the sweep's confirmations", kXmrRefundSuccess)},
        {kXmrRefundSuccess, pair.XmrRefundSuccess(), {kXmrEnd}, D::NoWait()},
        {kXmrRefundError, pair.XmrRefundError(), {kSetErrorState}, D::NoWait()},
    });
    // On Bob's track a lock time often leads forward: when the first window ends,
    // kXmrFundWaitVerify and the three set-ready states that wait go to kXmrRedeemSend, because
    // his claim is open by then. In the last quarter of the second window kXmrRedeemSend gives way
    // to kXmrRefundScan, so that a late claim does not run into Alice's right to refund.
    // kXmrRefundWait has no move to the claim of its own; it has to pass through kXmrRefundScan,
    // which decides between waiting, sweeping and claiming.
    return rows;
}

// Call it on a machine that already has its common context. False covers a null machine, a context
// that is not there and a refusal by BuildStates, and the caller cannot tell them apart by the
// result.
bool Factory::BuildXmrEthStateMachine(const std::shared_ptr<IStateMachine>& machine) {
    // Asking the machine for the context is skipped when there is no machine, and common is then
    // null as well, so a single test covers both cases.
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext(machines::kCommonContext) : nullptr;
    if (!common) {
        // Nothing has been added to the machine at this point, as the rows are only created in the
        // call below.
        return false;
    }
    // The last argument picks out the two states whose moves are not written in their rows. After
    // a restart a saved swap may have to continue at any point of either track, for instance at
    // kXmrRefundWait, and a fixed list in the table would have to be extended with each new state.
    return BuildStates(machine, common, XmrEthRows(), {states::kRestore, states::kSwapKeysRestore});
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
