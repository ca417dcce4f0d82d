/*
 * Turns a swap's context into a ready machine, either the one for its coin pair or the smaller
 * clock check. The order is fixed: a bare machine first gets its "common" context, then its states
 * with their handlers, then the allowed moves between them, and last its starting state. The clock
 * check is wired by hand, while the swap machine comes from a table of rows chosen by the chains
 * of the trade's two coins. A refusal at any step surfaces as an empty pointer or false, so a
 * caller never receives a half-wired machine.
 */
#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include "core/IWalletContext.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateContext.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/SwapMessageValidator.h"
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorUtcTimeCheck.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/trades/ITrade.h"

#include <utility>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using CoinPtr = std::shared_ptr<velkor::core::coins::Coin>;

// The trade's alpha and beta coins from the wallet's coin table; empty pointers when unknown.
std::pair<CoinPtr, CoinPtr> TradeCoins(const IContext* context) {
    // The cast gives null both for a null context and for one of another type, so one test covers
    // both. The wallet and the swap are tested here because the lines below go through them.
    const auto* swapContext = dynamic_cast<const Context*>(context);
    if (swapContext == nullptr || swapContext->wallet == nullptr || !swapContext->swap) {
        return {};
    }
    // Either can be empty even with a valid wallet and swap, and both are dereferenced in the
    // return below.
    const auto& coins = swapContext->WalletContext()->GetCoins();
    const auto& trade = swapContext->swap->GetTrade();
    if (!coins || !trade) {
        return {};
    }
    // The two lookups are independent: one coin may be found and the other not, so a caller has to
    // test both pointers, not just the first.
    return {coins->FindByUid(trade->GetAlphaAsset().coin_uid), coins->FindByUid(trade->GetBetaAsset().coin_uid)};
}

}  // namespace

// The key selects the kind of machine, while the name is merely passed on to the machine that is
// made. An unknown key gives an empty pointer, as a failed build does, so the caller cannot tell
// the two apart.
std::shared_ptr<IStateMachine> Factory::CreateStateMachine(const std::string& key, const std::string& name,
                                                           const std::shared_ptr<IContext>& context) {
    if (key == machines::kCoinSwap) {
        return CreateCoinSwapStateMachine(name, context);
    }
    if (key == machines::kUtcTimeCheck) {
        return CreateUtcTimeCheckStateMachine(name, context);
    }
    return nullptr;
}

std::shared_ptr<IStateContextHelper> Factory::CreateStateContextHelper(const std::shared_ptr<IContext>& context) {
    // A context of another type becomes an empty pointer here, and the helper is still created
    // around it; the type is not checked at this point.
    return std::make_shared<StateContextHelper>(std::dynamic_pointer_cast<Context>(context));
}

std::shared_ptr<IStateMachine> Factory::MakeMachine(const std::string& name, const std::shared_ptr<IContext>& context) {
    auto machine = std::make_shared<StateMachine>(name);
    // The state context takes the machine through its interface. Copying the shared pointer keeps
    // one owner count for both views; a second shared pointer made from the raw address would
    // destroy the machine twice.
    std::shared_ptr<IStateMachine> base = machine;
    // The context is added before any state, because the builders fetch it back by this name and
    // hand it to the states they create.
    if (!machine->AddContext(MakeStateContext(machines::kCommonContext, context, base, CreateStateContextHelper(context)))) {
        return nullptr;
    }
    return base;
}

std::shared_ptr<IStateMachine> Factory::CreateCoinSwapStateMachine(const std::string& name,
                                                                   const std::shared_ptr<IContext>& context) {
    // Unknown coins end the attempt before a machine exists. BuildCoinSwapStates looks the coins
    // up again from the machine's own context, since it can also be called directly with a machine
    // made elsewhere.
    const auto [alpha, beta] = TradeCoins(context.get());
    if (!alpha || !beta) {
        return nullptr;
    }
    std::shared_ptr<IStateMachine> machine = MakeMachine(name, context);
    if (!machine || !BuildCoinSwapStates(machine)) {
        return nullptr;
    }
    return machine;
}

std::shared_ptr<IStateMachine> Factory::CreateUtcTimeCheckStateMachine(const std::string& name,
                                                                       const std::shared_ptr<IContext>& context) {
    std::shared_ptr<IStateMachine> machine = MakeMachine(name, context);
    if (!machine) {
        return nullptr;
    }
    // No null test is needed: MakeMachine returns a machine only after this context was accepted.
    const std::shared_ptr<IStateContext> common = machine->GetContext(machines::kCommonContext);
    const WorkerCreatorUtcTimeCheck creator;
    // The normal path is kStart, kSendTimestamp, kWaitTimestamp, kVerify, kSuccess. Every name
    // used in the transitions below must have an entry here.
    const std::vector<std::pair<const char*, IState::Handler>> rows = {
        {states::kStart, creator.Start()},       {states::kSendTimestamp, creator.SendTimestamp()},
        {states::kWaitTimestamp, creator.WaitTimestamp()}, {states::kVerify, creator.Verify()},
        {states::kSuccess, creator.Success()},   {states::kFailed, creator.Failed()},
        {states::kTimeout, creator.Timeout()},
    };
    // All states are added before any are linked, because the transitions refer to states that
    // come later in the list.
    for (const auto& [stateName, handler] : rows) {
        if (!machine->AddState(MakeState(stateName, machine, common, handler))) {
            return nullptr;
        }
    }
    // Waiting can end in three ways: an answer to verify, a time-out or a failure. Verification
    // then ends in success or failure. kSuccess, kFailed and kTimeout have no outgoing move, so
    // they are the ends of this machine.
    const std::vector<std::pair<const char*, const char*>> transitions = {
        {states::kStart, states::kSendTimestamp}, {states::kSendTimestamp, states::kWaitTimestamp}, {states::kWaitTimestamp, states::kVerify},
        {states::kWaitTimestamp, states::kTimeout}, {states::kWaitTimestamp, states::kFailed},      {states::kVerify, states::kSuccess},
        {states::kVerify, states::kFailed},
    };
    for (const auto& [from, to] : transitions) {
        // The looked-up source state is dereferenced without a test, which holds because each name
        // in the transitions was added by the loop above. A new transition therefore needs its
        // state in the first list too.
        if (!machine->GetState(from)->AddNextState(machine->GetState(to))) {
            return nullptr;
        }
    }
    // The starting state can be set only now that it exists; the moves out of it are already in
    // place.
    if (!machine->SetCurrentState(machine->GetState(states::kStart))) {
        return nullptr;
    }
    return machine;
}

bool Factory::BuildCoinSwapStates(const std::shared_ptr<IStateMachine>& machine) {
    // A null machine and a machine without its context both end up as an empty pointer here, so
    // the one test below handles both.
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext(machines::kCommonContext) : nullptr;
    if (!common) {
        return false;
    }
    const auto [alphaCoin, betaCoin] = TradeCoins(common->GetContext());
    if (!alphaCoin || !betaCoin) {
        return false;
    }
    // The choice depends on the chains, not on the particular coins. A trade of a Bitcoin-like
    // coin against a token on Ethereum, for instance, gives BtcEth and so the same states as a
    // trade against ether itself.
    switch (SwapMessageValidator::PairOf(SwapMessageValidator::ChainOf(*alphaCoin), SwapMessageValidator::ChainOf(*betaCoin))) {
    case SwapPair::BtcBtc:
        return BuildBtcBtcStates(machine);
    case SwapPair::BtcEth:
        return BuildBtcEthStates(machine);
    case SwapPair::EthEth:
        return BuildEthEthStates(machine);
    case SwapPair::XmrBtc:
        return BuildXmrBtcStateMachine(machine);
    case SwapPair::XmrEth:
        // This case leaves the switch for the return below it, which keeps a return value on every
        // path through the function.
        break;
    }
    return BuildXmrEthStateMachine(machine);
}

// In each row that names a state in its deadline, that state is also among the row's next states;
// keep the two together when editing, or the wait would end in a move the row does not list. The
// rows for Start, End, SetSwapInfo and UtcTimeCheck take their handlers from the shared creator,
// and the others written here take theirs from the pair's.
std::vector<StateRow> Factory::BtcBtcRows() {
    const WorkerCreatorCommon shared;
    const WorkerCreatorBtcBtc pair;
    using D = StateDeadline;
    // Every state, in the order of creation, with its handler, the states it may move to and what ends its
    // wait.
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
        {states::kXxxWaitCheckBalance, pair.XxxWaitCheckBalance(), {states::kCheckBalanceSuccess, states::kCheckBalanceError},
         D::OwnTimeout("the setup time-out (a day)", states::kCheckBalanceError)},
        {states::kCheckBalanceSuccess, pair.CheckBalanceSuccess(), {states::kSetupSwap}, D::NoWait()},
        {states::kCheckBalanceError, pair.CheckBalanceError(), {states::kSetErrorState}, D::NoWait()},
        {states::kRestore, pair.Restore(), {}, D::NoWait()},
        {states::kSwapKeysRestore, pair.SwapKeysRestore(), {}, D::NoWait()},
    };
    // The result is kept in a variable because both iterators of the insert must come from the
    // same vector; two calls would give iterators into two different ones. These rows fill the gap
    // between the blocks: kSetupSwap and kSwapKeysFree are named as next states in this function
    // but have no row written in it.
    const std::vector<StateRow> setup = SetupRows(pair);
    rows.insert(rows.end(), setup.begin(), setup.end());
    // One track serves both sides. The side that locks first goes FundSend, FundWaitConfirm,
    // FundWaitVerify, FundWait, FundVerify, FundSuccess; the other starts at FundWait and
    // FundVerify, then sends its own and goes from FundWaitVerify straight to FundSuccess. Redeem
    // and refund are linked both ways: a redeem may turn to the refund, and the refund's send and
    // confirmation wait may turn back to kXxxRedeem. Both successes leave through kXxxEnd, while
    // errors go to kSetErrorState.
    rows.insert(rows.end(), {
        {states::kXxxStart, pair.XxxStart(), {states::kXxxFund}, D::NoWait()},
        {states::kXxxEnd, pair.XxxEnd(), {states::kEndSwap}, D::NoWait()},
        {states::kXxxFund, pair.XxxFund(), {states::kXxxFundSend, states::kXxxFundWait, states::kXxxFundError},
         D::NoWait()},
        {states::kXxxFundSend, pair.XxxFundSend(), {states::kXxxFundWaitConfirm, states::kXxxEnd, states::kXxxFundError},
         D::FundingWindow("the funding window", states::kXxxEnd)},
        {states::kXxxFundWaitConfirm, pair.XxxFundWaitConfirm(), {states::kXxxFundWaitVerify, states::kXxxFundError},
         D::Blocks("its confirmations; bumped while stuck", states::kXxxFundWaitVerify)},
        {states::kXxxFundWaitVerify, pair.XxxFundWaitVerify(),
         {states::kXxxFundWait, states::kXxxRefund, states::kXxxFundSuccess, states::kXxxFundError},
         D::LockTime("this side's lock time", states::kXxxRefund)},
        {states::kXxxFundWait, pair.XxxFundWait(), {states::kXxxFundVerify, states::kXxxRefund, states::kXxxEnd, states::kXxxFundError},
         D::FundingWindow("the funding window (Alice: her lock time)", states::kXxxEnd)},
        {states::kXxxFundVerify, pair.XxxFundVerify(),
         {states::kXxxFundSend, states::kXxxFundSuccess, states::kXxxRefund, states::kXxxEnd, states::kXxxFundError},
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
        {states::kXxxRedeemSend, pair.XxxRedeemSend(), {states::kXxxRedeemWaitConfirm, states::kXxxRefund, states::kXxxRedeemError},
         D::LockTime("the lock times (Alice: Bob's, less a margin)", states::kXxxRefund)},
        {states::kXxxRedeemWaitConfirm, pair.XxxRedeemWaitConfirm(),
         {states::kXxxRedeemSuccess, states::kXxxRefund, states::kXxxRedeemError},
         D::Blocks("its confirmations; bumped while stuck", states::kXxxRedeemSuccess)},
        {states::kXxxRedeemSuccess, pair.XxxRedeemSuccess(), {states::kXxxEnd}, D::NoWait()},
        {states::kXxxRedeemError, pair.XxxRedeemError(), {states::kSetErrorState}, D::NoWait()},
        {states::kXxxRefund, pair.XxxRefund(), {states::kXxxRefundSend, states::kXxxRefundError},
         D::NoWait()},
        {states::kXxxRefundSend, pair.XxxRefundSend(), {states::kXxxRefundWaitConfirm, states::kXxxRedeem, states::kXxxRefundError},
         D::LockTime("this side's lock time, when the refund may go", states::kXxxRefundWaitConfirm)},
        {states::kXxxRefundWaitConfirm, pair.XxxRefundWaitConfirm(),
         {states::kXxxRefundSuccess, states::kXxxRedeem, states::kXxxRefundError},
         D::Blocks("its confirmations; bumped while stuck", states::kXxxRefundSuccess)},
        {states::kXxxRefundSuccess, pair.XxxRefundSuccess(), {states::kXxxEnd}, D::NoWait()},
        {states::kXxxRefundError, pair.XxxRefundError(), {states::kSetErrorState}, D::NoWait()},
    });
    return rows;
}

bool Factory::BuildBtcBtcStates(const std::shared_ptr<IStateMachine>& machine) {
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext(machines::kCommonContext) : nullptr;
    if (!common) {
        return false;
    }
    // The two restore states are passed separately because their rows list no next states. kEnd
    // has an empty list as well but is not passed, so an empty list alone does not mark a restore
    // state.
    return BuildStates(machine, common, BtcBtcRows(), {states::kRestore, states::kSwapKeysRestore});
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
