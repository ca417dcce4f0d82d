// The BTC-like/Ethereum machine against its table: every state with the handler the creator hands
// out for it and exactly the states it may move to.

#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velkor::test::btc_eth_machine_test {
namespace {

using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorBtcEth;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorCommon;

// One expected state: its name, a handler from the creator function it should use, and the names
// it may move to.
struct Row {
    const char* name;
    IState::Handler handler;                          // made by the factory the state must use
    std::set<std::string> next;  // kEveryState: every state of the machine (the restore states)
};

// A marker, not a state name. It is compared as a whole set and stands for the full list of names,
// which the test collects from the table itself.
const std::set<std::string> kEveryState = {"*"};

// The machine's table, row by row in the order the states are made.
std::vector<Row> Table() {
    // Supplies the handlers of four rows: start, end, set-swap-info and utc-time-check. The
    // remaining rows take theirs from the pair's creator. Both creators are gone once the table is
    // returned, which is fine because the rows' handlers are never called; the test only reads
    // their types.
    const WorkerCreatorCommon shared;
    // In the rows below, the states ending in "-error" lead to set-error-state, then
    // process-error-state and swap-keys-free. A swap that ends normally reaches swap-keys-free
    // through end-swap, so both outcomes share the tail set-finished-state, wait-send-messages,
    // end. The btc and xxx rows are not mirror images: xxx has two deploy states, and
    // btc-refund-send may turn to btc-redeem while xxx-refund-send has no such edge. A change to
    // one side should not be copied blindly to the other.
    const WorkerCreatorBtcEth pair;
    return {
        {"start", shared.Start(), {"set-swap-info"}},
        {"end", shared.End(), {}},
        {"set-swap-info", shared.SetSwapInfo(), {"set-swap-roles"}},
        {"utc-time-check", shared.UtcTimeCheck(), {"check-balance", "set-error-state"}},
        {"start-swap", pair.StartSwap(), {"btc-start", "xxx-start"}},
        {"end-swap", pair.EndSwap(), {"swap-keys-free"}},
        {"set-swap-roles", pair.SetSwapRoles(), {"utc-time-check", "set-error-state"}},
        {"set-error-state", pair.SetErrorState(), {"process-error-state"}},
        {"process-error-state", pair.ProcessErrorState(), {"swap-keys-free"}},
        {"set-finished-state", pair.SetFinishedState(), {"wait-send-messages"}},
        {"wait-send-messages", pair.WaitSendMessages(), {"end"}},
        {"check-balance", pair.CheckBalance(), {"btc-check-balance", "xxx-check-balance", "check-balance-error"}},
        {"btc-check-balance", pair.BtcCheckBalance(), {"btc-wait-check-balance", "check-balance-error"}},
        {"btc-wait-check-balance", pair.BtcWaitCheckBalance(), {"check-balance-success", "check-balance-error"}},
        {"xxx-check-balance", pair.XxxCheckBalance(), {"xxx-wait-check-balance", "check-balance-error"}},
        {"xxx-wait-check-balance", pair.XxxWaitCheckBalance(), {"check-balance-success", "check-balance-error"}},
        {"check-balance-success", pair.CheckBalanceSuccess(), {"setup-swap"}},
        {"check-balance-error", pair.CheckBalanceError(), {"set-error-state"}},
        {"restore-[r]", pair.Restore(), kEveryState},
        {"swap-keys-restore-[r]", pair.SwapKeysRestore(), kEveryState},
        {"setup-swap", pair.SetupSwap(), {"swap-keys-generate", "swap-init", "setup-swap-error"}},
        {"setup-swap-success", pair.SetupSwapSuccess(), {"setup-communication-data", "setup-swap-error"}},
        {"setup-swap-error", pair.SetupSwapError(), {"set-error-state"}},
        {"swap-keys-generate", pair.SwapKeysGenerate(), {"swap-init", "setup-swap-error"}},
        {"swap-keys-free", pair.SwapKeysFree(), {"set-finished-state"}},
        {"swap-init", pair.SwapInit(), {"setup-swap-success", "setup-swap-error"}},
        {"setup-communication-data", pair.SetupCommunicationData(), {"communication-data-send-request", "communication-data-wait-request", "setup-communication-data-error"}},
        {"setup-communication-data-success", pair.SetupCommunicationDataSuccess(), {"start-swap"}},
        {"setup-communication-data-error", pair.SetupCommunicationDataError(), {"set-error-state"}},
        {"communication-data-send-request", pair.CommunicationDataSendRequest(), {"communication-data-wait-response", "setup-communication-data-error"}},
        {"communication-data-send-response", pair.CommunicationDataSendResponse(), {"communication-data-wait-approve", "setup-communication-data-error"}},
        {"communication-data-wait-request", pair.CommunicationDataWaitRequest(), {"communication-data-validate-request", "setup-communication-data-error"}},
        {"communication-data-wait-response", pair.CommunicationDataWaitResponse(), {"communication-data-validate-response", "setup-communication-data-error"}},
        {"communication-data-validate-request", pair.CommunicationDataValidateRequest(), {"communication-data-send-response", "setup-communication-data-error"}},
        {"communication-data-validate-response", pair.CommunicationDataValidateResponse(), {"communication-data-wait-accept", "setup-communication-data-error"}},
        {"communication-data-wait-accept", pair.CommunicationDataWaitAccept(), {"setup-communication-data-success", "setup-communication-data-error"}},
        {"communication-data-wait-approve", pair.CommunicationDataWaitApprove(), {"setup-communication-data-success", "setup-communication-data-error"}},
        {"btc-start", pair.BtcStart(), {"btc-fund"}},
        {"btc-end", pair.BtcEnd(), {"end-swap"}},
        {"btc-fund", pair.BtcFund(), {"btc-fund-send", "btc-fund-wait", "btc-fund-error"}},
        {"btc-fund-send", pair.BtcFundSend(), {"btc-fund-wait-confirm", "btc-end", "btc-fund-error"}},
        {"btc-fund-wait-confirm", pair.BtcFundWaitConfirm(), {"btc-fund-wait-verify", "btc-fund-error"}},
        {"btc-fund-wait-verify", pair.BtcFundWaitVerify(), {"btc-fund-wait", "btc-fund-success", "btc-refund", "btc-fund-error"}},
        {"btc-fund-wait", pair.BtcFundWait(), {"btc-fund-verify", "btc-refund", "btc-end", "btc-fund-error"}},
        {"btc-fund-verify", pair.BtcFundVerify(), {"btc-fund-send", "btc-fund-success", "btc-refund", "btc-end", "btc-fund-error"}},
        {"btc-fund-success", pair.BtcFundSuccess(), {"btc-redeem"}},
        {"btc-fund-error", pair.BtcFundError(), {"set-error-state"}},
        {"btc-redeem", pair.BtcRedeem(), {"btc-redeem-scan", "btc-redeem-send", "btc-redeem-error"}},
        {"btc-redeem-scan", pair.BtcRedeemScan(), {"btc-redeem-wait", "btc-redeem-send", "btc-refund", "btc-redeem-error"}},
        {"btc-redeem-wait", pair.BtcRedeemWait(), {"btc-redeem-send", "btc-redeem-scan", "btc-refund", "btc-redeem-error"}},
        {"btc-redeem-send", pair.BtcRedeemSend(), {"btc-redeem-wait-confirm", "btc-refund", "btc-redeem-error"}},
        {"btc-redeem-wait-confirm", pair.BtcRedeemWaitConfirm(), {"btc-redeem-send", "btc-refund", "btc-redeem-success", "btc-redeem-error"}},
        {"btc-redeem-success", pair.BtcRedeemSuccess(), {"btc-end"}},
        {"btc-redeem-error", pair.BtcRedeemError(), {"set-error-state"}},
        {"btc-refund", pair.BtcRefund(), {"btc-refund-send", "btc-refund-error"}},
        {"btc-refund-send", pair.BtcRefundSend(), {"btc-refund-wait-confirm", "btc-redeem", "btc-refund-error"}},
        {"btc-refund-wait-confirm", pair.BtcRefundWaitConfirm(), {"btc-refund-success", "btc-redeem", "btc-refund-error"}},
        {"btc-refund-success", pair.BtcRefundSuccess(), {"btc-end"}},
        {"btc-refund-error", pair.BtcRefundError(), {"set-error-state"}},
        {"xxx-start", pair.XxxStart(), {"xxx-fund"}},
        {"xxx-end", pair.XxxEnd(), {"end-swap"}},
        {"xxx-fund", pair.XxxFund(), {"xxx-deploy-send", "xxx-fund-send", "xxx-fund-wait", "xxx-fund-error"}},
        {"xxx-deploy-send", pair.XxxDeploySend(), {"xxx-deploy-wait-confirm", "xxx-end", "xxx-fund-error"}},
        {"xxx-deploy-wait-confirm", pair.XxxDeployWaitConfirm(), {"xxx-deploy-send", "xxx-fund-send", "xxx-fund-error"}},
        {"xxx-fund-send", pair.XxxFundSend(), {"xxx-fund-wait-confirm", "xxx-end", "xxx-fund-error"}},
        {"xxx-fund-wait-confirm", pair.XxxFundWaitConfirm(), {"xxx-fund-send", "xxx-fund-wait-verify", "xxx-fund-error"}},
        {"xxx-fund-wait-verify", pair.XxxFundWaitVerify(), {"xxx-fund-wait", "xxx-refund", "xxx-fund-success", "xxx-fund-error"}},
        {"xxx-fund-wait", pair.XxxFundWait(), {"xxx-fund-verify", "xxx-refund", "xxx-end", "xxx-fund-error"}},
        {"xxx-fund-verify", pair.XxxFundVerify(), {"xxx-deploy-send", "xxx-fund-send", "xxx-fund-success", "xxx-refund", "xxx-end", "xxx-fund-error"}},
        {"xxx-fund-success", pair.XxxFundSuccess(), {"xxx-redeem"}},
        {"xxx-fund-error", pair.XxxFundError(), {"set-error-state"}},
        {"xxx-redeem", pair.XxxRedeem(), {"xxx-redeem-scan", "xxx-redeem-send", "xxx-redeem-error"}},
        {"xxx-redeem-scan", pair.XxxRedeemScan(), {"xxx-redeem-wait", "xxx-redeem-send", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-wait", pair.XxxRedeemWait(), {"xxx-redeem-send", "xxx-redeem-scan", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-send", pair.XxxRedeemSend(), {"xxx-redeem-wait-confirm", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-wait-confirm", pair.XxxRedeemWaitConfirm(), {"xxx-redeem-success", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-success", pair.XxxRedeemSuccess(), {"xxx-end"}},
        {"xxx-redeem-error", pair.XxxRedeemError(), {"set-error-state"}},
        {"xxx-refund", pair.XxxRefund(), {"xxx-refund-send", "xxx-refund-error"}},
        {"xxx-refund-send", pair.XxxRefundSend(), {"xxx-refund-wait-confirm", "xxx-refund-error"}},
        {"xxx-refund-wait-confirm", pair.XxxRefundWaitConfirm(), {"xxx-refund-send", "xxx-refund-success", "xxx-redeem", "xxx-refund-error"}},
        {"xxx-refund-success", pair.XxxRefundSuccess(), {"xxx-end"}},
        {"xxx-refund-error", pair.XxxRefundError(), {"set-error-state"}},
    };
}

// The state must exist, since the lookup result is dereferenced unchecked; the table test asserts
// that before calling this. Returning a set drops the order in which the edges were added, so only
// membership is compared.
std::set<std::string> NextStates(IStateMachine& machine, const std::string& name) {
    std::set<std::string> names;
    for (const auto& [next, state] : machine.GetState(name)->GetNextStates()) {
        names.insert(next);
    }
    return names;
}

// The machine has a context, though its members are null, and no states yet. That is what the
// builder requires, and it differs from a machine constructed directly, which has no context at
// all. The pointer is not checked here, so that is left to the tests.
std::shared_ptr<IStateMachine> EmptyMachine(Factory& factory) {
    return factory.MakeMachine("coin-swap", std::make_shared<Context>(nullptr, nullptr, nullptr, nullptr));
}

TEST(BtcEthMachine, EveryStateHasItsHandlerAndExactlyItsMovesStartingAtStart) {
    Factory factory;
    const auto machine = EmptyMachine(factory);
    // These two are ASSERTs because the lines that follow dereference the machine and its current
    // state.
    ASSERT_TRUE(machine);
    ASSERT_TRUE(factory.BuildBtcEthStates(machine));
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "start");

    const std::vector<Row> table = Table();
    // Fixes the size of the table itself, so a row deleted together with its state is still
    // noticed.
    ASSERT_EQ(table.size(), 83u);
    std::set<std::string> names;
    for (const Row& row : table) {
        names.insert(row.name);
    }
    // Guards against a name listed twice. Without it, 83 rows with one duplicate would hold only
    // 82 names, and the repeated row could hide a state that was left out.
    ASSERT_EQ(names.size(), table.size());
    std::set<std::string> built;
    for (const auto& [name, state] : machine->GetStates()) {
        built.insert(name);
    }
    // Comparing the sets works in both directions: a state missing from the machine fails, and so
    // does one the table does not know.
    EXPECT_EQ(built, names);

    size_t moves = 0;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const auto state = machine->GetState(row.name);
        ASSERT_TRUE(state);
        // An empty function object reports void as its target type, so two empty handlers would
        // pass the type comparison below. Requiring a handler first rules that out.
        ASSERT_TRUE(state->GetHandler());
        // Each factory's handler is a function object of its own type, so the type shows which
        // factory the state's handler came from.
        EXPECT_STREQ(state->GetHandler().target_type().name(), row.handler.target_type().name());
        const std::set<std::string> next = NextStates(*machine, row.name);
        // The two restore rows must lead to the complete list of names, which includes start and
        // the restore states themselves. Their edges stay out of the sum, since they would grow
        // with each state added and drown out the hand-written moves.
        if (row.next == kEveryState) {
            EXPECT_EQ(next, names);
        } else {
            EXPECT_EQ(next, row.next);
            // Adds up what the machine really holds, not what the table says. For example,
            // xxx-fund-verify adds 6 and end adds 0.
            moves += next.size();
        }
    }
    // The total over the 81 states that are not restore states. The rows already compare edge by
    // edge; this number also makes an edge added to both the factory and the table show up, so it
    // has to be updated deliberately with such a change.
    EXPECT_EQ(moves, 176u);
}

// Covers the two preconditions of the build, a context and no existing states. In both cases the
// builder answers false instead of throwing, so callers have to look at the result.
TEST(BtcEthMachine, IsBuiltOnlyIntoAnEmptyMachineWithItsCommonContext) {
    Factory factory;
    // Constructed directly instead of through the factory, so it never receives a context.
    auto bare = std::make_shared<core::statemachine::swaps::coinswap::StateMachine>("coin-swap");
    EXPECT_FALSE(factory.BuildBtcEthStates(bare));
    // The refusal has to come before anything is added: no states and no current state may be left
    // behind.
    EXPECT_TRUE(bare->GetStates().empty());
    EXPECT_FALSE(bare->GetCurrentState());

    const auto machine = EmptyMachine(factory);
    ASSERT_TRUE(factory.BuildBtcEthStates(machine));
    // Building a second time is refused even though the context is present, because the machine
    // already has its states. The 83 from the first build must remain.
    EXPECT_FALSE(factory.BuildBtcEthStates(machine));
    EXPECT_EQ(machine->GetStates().size(), 83u);
}

// The state is chosen because the two chains differ here: btc-redeem-wait-confirm may go back to
// btc-redeem-send, but xxx-redeem-wait-confirm has no edge to xxx-redeem-send.
TEST(BtcEthMachine, AMoveOffItsStatesEdgesIsRefused) {
    Factory factory;
    const auto machine = EmptyMachine(factory);
    ASSERT_TRUE(factory.BuildBtcEthStates(machine));
    const auto confirm = machine->GetState("xxx-redeem-wait-confirm");
    // SetCurrentState is not bound by the edges: the machine stands at start, whose only move is
    // to set-swap-info, and the jump still succeeds. Only SetNextState enforces the table.
    ASSERT_TRUE(machine->SetCurrentState(confirm));
    EXPECT_FALSE(confirm->SetNextState("xxx-redeem-send"));
    // A refused move must not change the current state, so a handler that asks for a wrong state
    // leaves the machine where it was.
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "xxx-redeem-wait-confirm");
    EXPECT_TRUE(confirm->SetNextState("xxx-redeem-success"));
    // The move was requested on the state object but is visible on the machine, so the state
    // passes an accepted move on to the machine that owns it.
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "xxx-redeem-success");
}

}  // namespace
}  // namespace velkor::test::btc_eth_machine_test
