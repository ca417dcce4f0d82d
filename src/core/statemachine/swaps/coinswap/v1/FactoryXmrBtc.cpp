/*
 * Describes a swap between Monero and a BTC-like coin as a table of states, then has BuildStates
 * turn that table into a machine. The same table serves both sides: kCheckBalance and kStartSwap
 * each branch into a "btc-" or an "xmr-" state, and from kStartSwap on the two tracks share no
 * state until they meet again at kEndSwap or kSetErrorState. XmrBtcRows puts the common rows
 * first, the setup rows in the middle and the two tracks last. BuildXmrBtcStateMachine needs a
 * machine that already holds the common context, and reports failure through its result.
 */
#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The machine of one side of a Monero/BTC-like swap. Both sides run the opening, the balance
// check, the setup and the exchange of the setup data; then Alice runs the "btc-" track and Bob
// the "xmr-" track, and both end through "end-swap" (or the error path) at "end". Every state, in
// the order of creation, with its handler, the states it may move to and what ends its wait.
std::vector<StateRow> Factory::XmrBtcRows() {
    namespace X = states::xmrbtc;
    // Supplies the handlers of kStart, kEnd, kSetSwapInfo and kUtcTimeCheck, the states this table
    // fills without the pair's creator. It lives only as long as this call, so what it returns has
    // to work after it is gone.
    const WorkerCreatorCommon shared;
    // One creator makes the handlers of both tracks, since which side this machine plays is not
    // known while the table is built: the method takes no argument, and the branch falls later,
    // inside the running machine.
    const WorkerCreatorXmrBtc pair;
    using D = StateDeadline;
    // The opening runs kStart, kSetSwapInfo, kSetSwapRoles, kUtcTimeCheck, kCheckBalance, so the
    // roles are set before the balance check has to pick a coin. From there Alice's path is
    // kBtcCheckBalance, kBtcWaitCheckBalance, kCheckBalanceSuccess, and Bob's is the same with the
    // "xmr-" states. A failure in any of them passes through kCheckBalanceError to kSetErrorState
    // and kProcessErrorState, which holds until this side's lock time and its refund before
    // kSwapKeysFree. Freeing the keys any earlier could take away what the refund has to be signed
    // with.
    std::vector<StateRow> rows = {
        {states::kStart, shared.Start(), {states::kSetSwapInfo}, D::NoWait()},
        {states::kEnd, shared.End(), {}, D::NoWait()},
        {states::kSetSwapInfo, shared.SetSwapInfo(), {states::kSetSwapRoles}, D::NoWait()},
        {states::kUtcTimeCheck, shared.UtcTimeCheck(), {states::kCheckBalance, states::kSetErrorState},
         D::OwnTimeout("the clock check's time-out", states::kSetErrorState)},
        {states::kStartSwap, pair.StartSwap(), {X::kBtcStart, X::kXmrStart}, D::NoWait()},
        {states::kEndSwap, pair.EndSwap(), {states::kSwapKeysFree}, D::NoWait()},
        {states::kSetSwapRoles, pair.SetSwapRoles(), {states::kUtcTimeCheck, states::kSetErrorState},
         D::NoWait()},
        {states::kSetErrorState, pair.SetErrorState(), {states::kProcessErrorState}, D::NoWait()},
        {states::kProcessErrorState, pair.ProcessErrorState(), {states::kSwapKeysFree},
         D::LockTime("this side's lock time, then its refund", states::kSwapKeysFree)},
        {states::kSetFinishedState, pair.SetFinishedState(), {states::kWaitSendMessages}, D::NoWait()},
        {states::kWaitSendMessages, pair.WaitSendMessages(), {states::kEnd},
         D::OwnTimeout("a message's lifetime (a day)", states::kEnd)},
        {states::kCheckBalance, pair.CheckBalance(),
         {X::kBtcCheckBalance, X::kXmrCheckBalance, states::kCheckBalanceError},
         D::NoWait()},
        {X::kBtcCheckBalance, pair.BtcCheckBalance(), {X::kBtcWaitCheckBalance, states::kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", states::kCheckBalanceError)},
        {X::kBtcWaitCheckBalance, pair.BtcWaitCheckBalance(),
         {states::kCheckBalanceSuccess, states::kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", states::kCheckBalanceError)},
        {X::kXmrCheckBalance, pair.XmrCheckBalance(), {X::kXmrWaitCheckBalance, states::kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", states::kCheckBalanceError)},
        {X::kXmrWaitCheckBalance, pair.XmrWaitCheckBalance(),
         {states::kCheckBalanceSuccess, states::kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", states::kCheckBalanceError)},
        {states::kCheckBalanceSuccess, pair.CheckBalanceSuccess(), {states::kSetupSwap}, D::NoWait()},
        {states::kCheckBalanceError, pair.CheckBalanceError(), {states::kSetErrorState}, D::NoWait()},
        {states::kRestore, pair.Restore(), {}, D::NoWait()},
        {states::kSwapKeysRestore, pair.SwapKeysRestore(), {}, D::NoWait()},
    };
    // kCheckBalanceSuccess moves to kSetupSwap, and kEndSwap and kProcessErrorState move to
    // kSwapKeysFree, yet neither target has a row in the two lists of this method. The table
    // depends on SetupRows for them. In the same way no row in the two lists leads to kStartSwap
    // or kSetFinishedState, so the moves into them have to come from the setup rows as well, apart
    // from the restore states.
    const std::vector<StateRow> setup = SetupRows(pair);
    // The setup rows go in behind the 20 rows above, so the first of them has index 20 and the
    // "btc-" track starts right after the last. The position sets the order of creation only; the
    // order in which states run comes from the moves.
    rows.insert(rows.end(), setup.begin(), setup.end());
    // Alice's half comes first. Until she funds, a time-out costs nothing on chain: the init steps
    // fall to kBtcInitTxError and kBtcFundSend to kBtcEnd, or back to kBtcInitTxSend for a new
    // exchange. Once her funding is confirmed, the first lock takes each waiting state, from
    // kBtcFundWaitVerify to kBtcRedeemWait, to kBtcCancelSend, and the refund follows only after
    // kBtcCancelSuccess. Both cancel states can still turn to kBtcRedeemScan. From kBtcRedeemSend
    // on there is no move to the cancel, just to success or error.
    rows.insert(rows.end(), {
        {X::kBtcStart, pair.BtcStart(), {X::kBtcInitTxSend}, D::NoWait()},
        {X::kBtcEnd, pair.BtcEnd(), {states::kEndSwap}, D::NoWait()},
        {X::kBtcInitTxSend, pair.BtcInitTxSend(), {X::kBtcInitTxWait, X::kBtcInitTxError},
         D::OwnTimeout("the setup time-out (a day)", X::kBtcInitTxError)},
        {X::kBtcInitTxWait, pair.BtcInitTxWait(), {X::kBtcInitTxVerify, X::kBtcInitTxError},
         D::OwnTimeout("the setup time-out (a day)", X::kBtcInitTxError)},
        {X::kBtcInitTxVerify, pair.BtcInitTxVerify(), {X::kBtcInitTxSuccess, X::kBtcInitTxError},
         D::NoWait()},
        {X::kBtcInitTxSuccess, pair.BtcInitTxSuccess(), {X::kBtcFundSend}, D::NoWait()},
        {X::kBtcInitTxError, pair.BtcInitTxError(), {states::kSetErrorState}, D::NoWait()},
        {X::kBtcFundSend, pair.BtcFundSend(),
         {X::kBtcFundWaitConfirm, X::kBtcInitTxSend, X::kBtcEnd, X::kBtcFundError},
         D::FundingWindow("the funding window", X::kBtcEnd)},
        {X::kBtcFundWaitConfirm, pair.BtcFundWaitConfirm(), {X::kBtcFundWaitVerify, X::kBtcFundError},
         D::Blocks("its confirmations; bumped while stuck", X::kBtcFundWaitVerify)},
        {X::kBtcFundWaitVerify, pair.BtcFundWaitVerify(),
         {X::kBtcFundWait, X::kBtcCancelSend, X::kBtcFundError},
         D::LockTime("the first lock", X::kBtcCancelSend)},
        {X::kBtcFundWait, pair.BtcFundWait(), {X::kBtcFundVerify, X::kBtcCancelSend, X::kBtcFundError},
         D::LockTime("the first lock", X::kBtcCancelSend)},
        {X::kBtcFundVerify, pair.BtcFundVerify(), {X::kBtcFundSuccess, X::kBtcCancelSend, X::kBtcFundError},
         D::LockTime("the first lock", X::kBtcCancelSend)},
        {X::kBtcFundSuccess, pair.BtcFundSuccess(), {X::kBtcSecretSend}, D::NoWait()},
        {X::kBtcFundError, pair.BtcFundError(), {states::kSetErrorState}, D::NoWait()},
        {X::kBtcSecretSend, pair.BtcSecretSend(),
         {X::kBtcSecretWaitVerify, X::kBtcCancelSend, X::kBtcSecretError},
         D::LockTime("the first lock", X::kBtcCancelSend)},
        {X::kBtcSecretWaitVerify, pair.BtcSecretWaitVerify(),
         {X::kBtcSecretSuccess, X::kBtcCancelSend, X::kBtcSecretError},
         D::LockTime("the first lock", X::kBtcCancelSend)},
        {X::kBtcSecretSuccess, pair.BtcSecretSuccess(), {X::kBtcRedeemScan}, D::NoWait()},
        {X::kBtcSecretError, pair.BtcSecretError(), {states::kSetErrorState}, D::NoWait()},
        {X::kBtcRedeemScan, pair.BtcRedeemScan(),
         {X::kBtcRedeemWait, X::kBtcRedeemSend, X::kBtcCancelSend, X::kBtcRedeemError},
         D::LockTime("the first lock", X::kBtcCancelSend)},
        {X::kBtcRedeemWait, pair.BtcRedeemWait(),
         {X::kBtcRedeemSend, X::kBtcRedeemScan, X::kBtcCancelSend, X::kBtcRedeemError},
         D::LockTime("the first lock", X::kBtcCancelSend)},
        {X::kBtcRedeemSend, pair.BtcRedeemSend(), {X::kBtcRedeemWaitConfirm, X::kBtcRedeemError},
         D::NoWait()},
        {X::kBtcRedeemWaitConfirm, pair.BtcRedeemWaitConfirm(), {X::kBtcRedeemSuccess, X::kBtcRedeemError},
         D::Blocks("the sweep's confirmations", X::kBtcRedeemSuccess)},
        {X::kBtcRedeemSuccess, pair.BtcRedeemSuccess(), {X::kBtcEnd}, D::NoWait()},
        {X::kBtcRedeemError, pair.BtcRedeemError(), {states::kSetErrorState}, D::NoWait()},
        {X::kBtcCancelSend, pair.BtcCancelSend(),
         {X::kBtcCancelWaitConfirm, X::kBtcRedeemScan, X::kBtcCancelError},
         D::LockTime("the first lock, when the cancel may go", X::kBtcCancelWaitConfirm)},
        {X::kBtcCancelWaitConfirm, pair.BtcCancelWaitConfirm(),
         {X::kBtcCancelSuccess, X::kBtcRedeemScan, X::kBtcCancelError},
         D::Blocks("its confirmations; resent while unmined", X::kBtcCancelSuccess)},
        {X::kBtcCancelSuccess, pair.BtcCancelSuccess(), {X::kBtcRefundSend}, D::NoWait()},
        {X::kBtcCancelError, pair.BtcCancelError(), {states::kSetErrorState}, D::NoWait()},
        {X::kBtcRefundSend, pair.BtcRefundSend(), {X::kBtcRefundWaitConfirm, X::kBtcEnd, X::kBtcRefundError},
         D::NoWait()},
        {X::kBtcRefundWaitConfirm, pair.BtcRefundWaitConfirm(), {X::kBtcRefundSuccess, X::kBtcRefundError},
         D::Blocks("its confirmations; resent while unmined", X::kBtcRefundSuccess)},
        {X::kBtcRefundSuccess, pair.BtcRefundSuccess(), {X::kBtcEnd}, D::NoWait()},
        {X::kBtcRefundError, pair.BtcRefundError(), {states::kSetErrorState}, D::NoWait()},
        {X::kXmrStart, pair.XmrStart(), {X::kXmrInitTxWait}, D::NoWait()},
        {X::kXmrEnd, pair.XmrEnd(), {states::kEndSwap}, D::NoWait()},
        {X::kXmrInitTxWait, pair.XmrInitTxWait(), {X::kXmrInitTxVerify, X::kXmrInitTxError},
         D::OwnTimeout("the setup time-out (a day)", X::kXmrInitTxError)},
        {X::kXmrInitTxVerify, pair.XmrInitTxVerify(), {X::kXmrInitTxSend, X::kXmrInitTxError},
         D::OwnTimeout("the setup time-out (a day)", X::kXmrInitTxError)},
        {X::kXmrInitTxSend, pair.XmrInitTxSend(), {X::kXmrInitTxWaitApprove, X::kXmrInitTxError},
         D::NoWait()},
        {X::kXmrInitTxWaitApprove, pair.XmrInitTxWaitApprove(), {X::kXmrInitTxSuccess, X::kXmrInitTxError},
         D::OwnTimeout("the setup time-out (a day)", X::kXmrInitTxError)},
        {X::kXmrInitTxSuccess, pair.XmrInitTxSuccess(), {X::kXmrFundWait}, D::NoWait()},
        {X::kXmrInitTxError, pair.XmrInitTxError(), {states::kSetErrorState}, D::NoWait()},
        {X::kXmrFundSend, pair.XmrFundSend(), {X::kXmrFundWaitConfirm, X::kXmrEnd, X::kXmrFundError},
         D::FundingWindow("the funding window", X::kXmrEnd)},
        {X::kXmrFundWaitConfirm, pair.XmrFundWaitConfirm(), {X::kXmrFundWaitVerify, X::kXmrFundError},
         D::Blocks("its confirmations (unknown: the funding window)", X::kXmrFundWaitVerify)},
        {X::kXmrFundWaitVerify, pair.XmrFundWaitVerify(),
         {X::kXmrFundSuccess, X::kXmrCancelSend, X::kXmrFundError},
         D::LockTime("the first lock", X::kXmrCancelSend)},
        {X::kXmrFundWait, pair.XmrFundWait(),
         {X::kXmrFundVerify, X::kXmrInitTxWait, X::kXmrEnd, X::kXmrFundError},
         D::FundingWindow("the funding window", X::kXmrEnd)},
        {X::kXmrFundVerify, pair.XmrFundVerify(), {X::kXmrFundSend, X::kXmrEnd, X::kXmrFundError},
         D::FundingWindow("the funding window", X::kXmrEnd)},
        {X::kXmrFundSuccess, pair.XmrFundSuccess(), {X::kXmrSecretWait}, D::NoWait()},
        {X::kXmrFundError, pair.XmrFundError(), {states::kSetErrorState}, D::NoWait()},
        {X::kXmrSecretWait, pair.XmrSecretWait(),
         {X::kXmrSecretVerify, X::kXmrCancelSend, X::kXmrSecretError},
         D::LockTime("the first lock", X::kXmrCancelSend)},
        {X::kXmrSecretVerify, pair.XmrSecretVerify(),
         {X::kXmrSecretSuccess, X::kXmrSecretWait, X::kXmrCancelSend, X::kXmrSecretError},
         D::LockTime("the first lock", X::kXmrCancelSend)},
        {X::kXmrSecretSuccess, pair.XmrSecretSuccess(), {X::kXmrRedeemSend}, D::NoWait()},
        {X::kXmrSecretError, pair.XmrSecretError(), {states::kSetErrorState}, D::NoWait()},
        {X::kXmrRedeemSend, pair.XmrRedeemSend(),
         {X::kXmrRedeemWaitConfirm, X::kXmrCancelSend, X::kXmrRedeemError},
         D::LockTime("the redeem margin, a quarter of the first lock", X::kXmrCancelSend)},
        {X::kXmrRedeemWaitConfirm, pair.XmrRedeemWaitConfirm(),
         {X::kXmrRedeemSuccess, X::kXmrCancelSend, X::kXmrRedeemError},
         D::LockTime("the first lock", X::kXmrCancelSend)},
        {X::kXmrRedeemSuccess, pair.XmrRedeemSuccess(), {X::kXmrEnd}, D::NoWait()},
        {X::kXmrRedeemError, pair.XmrRedeemError(), {states::kSetErrorState}, D::NoWait()},
        {X::kXmrCancelSend, pair.XmrCancelSend(),
         {X::kXmrCancelWaitConfirm, X::kXmrRedeemWaitConfirm, X::kXmrEnd, X::kXmrCancelError},
         D::LockTime("the first lock, when the cancel may go", X::kXmrCancelWaitConfirm)},
        {X::kXmrCancelWaitConfirm, pair.XmrCancelWaitConfirm(),
         {X::kXmrCancelSuccess, X::kXmrRedeemWaitConfirm, X::kXmrCancelError},
         D::Blocks("its confirmations; resent while unmined", X::kXmrCancelSuccess)},
        {X::kXmrCancelSuccess, pair.XmrCancelSuccess(), {X::kXmrRefundScan}, D::NoWait()},
        {X::kXmrCancelError, pair.XmrCancelError(), {states::kSetErrorState}, D::NoWait()},
        {X::kXmrRefundScan, pair.XmrRefundScan(),
         {X::kXmrRefundWait, X::kXmrRefundSend, X::kXmrPunishSend, X::kXmrRefundError},
         D::LockTime("the second lock", X::kXmrPunishSend)},
        {X::kXmrRefundWait, pair.XmrRefundWait(),
         {X::kXmrRefundSend, X::kXmrRefundScan, X::kXmrPunishSend, X::kXmrRefundError},
         D::LockTime("the second lock", X::kXmrPunishSend)},
        {X::kXmrRefundSend, pair.XmrRefundSend(), {X::kXmrRefundWaitConfirm, X::kXmrRefundError},
         D::NoWait()},
        {X::kXmrRefundWaitConfirm, pair.XmrRefundWaitConfirm(), {X::kXmrRefundSuccess, X::kXmrRefundError},
         D::Blocks("the sweep's confirmations", X::kXmrRefundSuccess)},
        {X::kXmrRefundSuccess, pair.XmrRefundSuccess(), {X::kXmrEnd}, D::NoWait()},
        {X::kXmrRefundError, pair.XmrRefundError(), {states::kSetErrorState}, D::NoWait()},
        {X::kXmrPunishSend, pair.XmrPunishSend(),
         {X::kXmrPunishWaitConfirm, X::kXmrRefundScan, X::kXmrPunishError},
         D::NoWait()},
        {X::kXmrPunishWaitConfirm, pair.XmrPunishWaitConfirm(), {X::kXmrPunishSuccess, X::kXmrPunishError},
         D::Blocks("its confirmations; resent while unmined", X::kXmrPunishSuccess)},
        {X::kXmrPunishSuccess, pair.XmrPunishSuccess(), {X::kXmrEnd}, D::NoWait()},
        {X::kXmrPunishError, pair.XmrPunishError(), {states::kSetErrorState}, D::NoWait()},
    });
    // Bob's half mirrors Alice's but funds later: kXmrFundWait and kXmrFundVerify come before
    // kXmrFundSend, although its row stands above theirs. His XMR therefore goes out only after
    // her lock has been checked. kXmrFundWait may return to kXmrInitTxWait, the counterpart of her
    // return to kBtcInitTxSend, and the two moves must be kept together. After kXmrCancelSuccess
    // he scans for her refund until the second lock, then turns to kXmrPunishSend, which may
    // itself go back to kXmrRefundScan.
    return rows;
}

// The two restore states may move to every state, since a saved swap resumes wherever it stood.
// States are added first, then the moves, so a refusal leaves the machine as far as the build got.
bool Factory::BuildXmrBtcStateMachine(const std::shared_ptr<IStateMachine>& machine) {
    // The lookup runs only for a machine that is not null. BuildStates receives the context found
    // here along with the machine, so it must be in place on the machine before this method is
    // called.
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext(machines::kCommonContext) : nullptr;
    // Leaving at this point means no row has been made and no state added, so the caller gets its
    // machine back unchanged. That is a cleaner failure than a refusal inside BuildStates, which
    // can leave some states behind.
    if (!common) {
        return false;
    }
    // Both names must match rows of the table, where their own move lists are empty. Listing
    // targets there by hand would mean keeping two copies of every state name, so a state added to
    // XmrBtcRows is reachable from a restore without further work. The result of BuildStates is
    // passed on as it is, so false can mean either a failed lookup or a refused build.
    return BuildStates(machine, common, XmrBtcRows(), {states::kRestore, states::kSwapKeysRestore});
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
