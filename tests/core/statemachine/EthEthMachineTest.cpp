/*
 * Pins down the state graph that Factory::BuildEthEthStates wires into a coin-swap machine. A
 * machine is made with a context, filled by the factory, and compared with a hand-written table
 * giving the handler and outgoing edges of each state. Handlers are compared by the type of the
 * callable they hold, so a separate test proves that those types are distinct enough for the
 * comparison to mean something. The remaining tests cover builds that must be refused and moves
 * along and off the edges. No test here calls a handler itself; only the wiring is looked at.
 */
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace velkor::test::eth_eth_machine_test {
namespace {

using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorBtcEth;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorCommon;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorEthEth;

// Reduces a state's edges to their target names, so that a comparison ignores the order in which
// they were added. The state is dereferenced unchecked: the name must exist in the machine, which
// the table test asserts before it calls this.
std::set<std::string> NextStates(IStateMachine& machine, const std::string& name) {
    std::set<std::string> names;
    for (const auto& [next, state] : machine.GetState(name)->GetNextStates()) {
        names.insert(next);
    }
    return names;
}

// Gives a machine that has its context but no states yet, the starting point both for a full build
// and for the taken-name case. The context's four constructor arguments can be null because these
// tests examine the wiring and never call a handler.
std::shared_ptr<IStateMachine> MachineWithContext() {
    auto machine = Factory().MakeMachine("coin-swap", std::make_shared<Context>(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(machine);
    return machine;
}

// The build is checked with EXPECT because googletest's ASSERT macros need a function returning
// void. After a failed build the machine is therefore still returned, and the calling test has to
// notice what is missing.
std::shared_ptr<IStateMachine> BuiltMachine() {
    auto machine = MachineWithContext();
    EXPECT_TRUE(Factory().BuildEthEthStates(machine));
    return machine;
}

// One row of the pair's table: the state, the handler it must run (made by the creator that owns
// it) and the states it may move to. Names are spelled out here rather than taken from the
// program's constants, so a misspelt constant shows.
struct Row {
    std::string name;
    // Kept for the type of its target only: two std::function objects cannot be compared with each
    // other, but the types of the lambdas inside them can.
    IState::Handler handler;
    // The complete set of targets, so an extra edge in the machine fails just as a missing one
    // does. It is empty for "end", which leads nowhere, and also for the two restore rows, where
    // it is not compared at all.
    std::set<std::string> next;
};

std::vector<Row> ExpectedTable() {
    // The creators are local and gone once the table is returned, while the handlers made from
    // them live on in the rows. That suits reading a handler's target type; calling one from a row
    // would need the creators' lifetime looked at first.
    const WorkerCreatorCommon common;
    const WorkerCreatorBtcEth shared;
    const WorkerCreatorEthEth own;
    return {
        {"start", common.Start(), {"set-swap-info"}},
        {"end", common.End(), {}},
        {"set-swap-info", common.SetSwapInfo(), {"set-swap-roles"}},
        {"utc-time-check", common.UtcTimeCheck(), {"check-balance", "set-error-state"}},
        {"start-swap", own.StartSwap(), {"xxx-start"}},
        {"end-swap", own.EndSwap(), {"swap-keys-free"}},
        {"set-swap-roles", own.SetSwapRoles(), {"utc-time-check", "set-error-state"}},
        {"set-error-state", shared.SetErrorState(), {"process-error-state"}},
        {"process-error-state", own.ProcessErrorState(), {"swap-keys-free"}},
        {"set-finished-state", shared.SetFinishedState(), {"wait-send-messages"}},
        {"wait-send-messages", shared.WaitSendMessages(), {"end"}},
        {"check-balance", own.CheckBalance(), {"xxx-check-balance", "check-balance-error"}},
        {"xxx-check-balance", own.XxxCheckBalance(), {"xxx-wait-check-balance", "check-balance-error"}},
        {"xxx-wait-check-balance", own.XxxWaitCheckBalance(), {"check-balance-success", "check-balance-error"}},
        {"check-balance-success", shared.CheckBalanceSuccess(), {"setup-swap"}},
        {"check-balance-error", shared.CheckBalanceError(), {"set-error-state"}},
        {"restore-[r]", shared.Restore(), {}},
        {"swap-keys-restore-[r]", shared.SwapKeysRestore(), {}},
        {"setup-swap", shared.SetupSwap(), {"swap-keys-generate", "swap-init", "setup-swap-error"}},
        {"setup-swap-success", shared.SetupSwapSuccess(), {"setup-communication-data", "setup-swap-error"}},
        {"setup-swap-error", shared.SetupSwapError(), {"set-error-state"}},
        {"swap-keys-generate", shared.SwapKeysGenerate(), {"swap-init", "setup-swap-error"}},
        {"swap-keys-free", shared.SwapKeysFree(), {"set-finished-state"}},
        {"swap-init", own.SwapInit(), {"setup-swap-success", "setup-swap-error"}},
        {"setup-communication-data",
         shared.SetupCommunicationData(),
         {"communication-data-send-request", "communication-data-wait-request", "setup-communication-data-error"}},
        {"setup-communication-data-success", shared.SetupCommunicationDataSuccess(), {"start-swap"}},
        {"setup-communication-data-error", shared.SetupCommunicationDataError(), {"set-error-state"}},
        {"communication-data-send-request",
         own.CommunicationDataSendRequest(),
         {"communication-data-wait-response", "setup-communication-data-error"}},
        {"communication-data-send-response",
         own.CommunicationDataSendResponse(),
         {"communication-data-wait-approve", "setup-communication-data-error"}},
        {"communication-data-wait-request",
         own.CommunicationDataWaitRequest(),
         {"communication-data-validate-request", "setup-communication-data-error"}},
        {"communication-data-wait-response",
         own.CommunicationDataWaitResponse(),
         {"communication-data-validate-response", "setup-communication-data-error"}},
        {"communication-data-validate-request",
         own.CommunicationDataValidateRequest(),
         {"communication-data-send-response", "setup-communication-data-error"}},
        {"communication-data-validate-response",
         own.CommunicationDataValidateResponse(),
         {"communication-data-wait-accept", "setup-communication-data-error"}},
        {"communication-data-wait-accept",
         shared.CommunicationDataWaitAccept(),
         {"setup-communication-data-success", "setup-communication-data-error"}},
        {"communication-data-wait-approve",
         shared.CommunicationDataWaitApprove(),
         {"setup-communication-data-success", "setup-communication-data-error"}},
        {"xxx-start", shared.XxxStart(), {"xxx-fund"}},
        {"xxx-end", shared.XxxEnd(), {"end-swap"}},
        {"xxx-fund", own.XxxFund(), {"xxx-deploy-send", "xxx-fund-send", "xxx-fund-wait", "xxx-fund-error"}},
        {"xxx-deploy-send", own.XxxDeploySend(), {"xxx-deploy-wait-confirm", "xxx-end", "xxx-fund-error"}},
        {"xxx-deploy-wait-confirm", own.XxxDeployWaitConfirm(), {"xxx-deploy-send", "xxx-fund-send", "xxx-fund-error"}},
        {"xxx-fund-send", own.XxxFundSend(), {"xxx-fund-wait-confirm", "xxx-end", "xxx-fund-error"}},
        {"xxx-fund-wait-confirm", own.XxxFundWaitConfirm(), {"xxx-fund-send", "xxx-fund-wait-verify", "xxx-fund-error"}},
        {"xxx-fund-wait-verify",
         own.XxxFundWaitVerify(),
         {"xxx-fund-wait", "xxx-refund", "xxx-fund-success", "xxx-fund-error"}},
        {"xxx-fund-wait", own.XxxFundWait(), {"xxx-fund-verify", "xxx-refund", "xxx-end", "xxx-fund-error"}},
        {"xxx-fund-verify",
         own.XxxFundVerify(),
         {"xxx-deploy-send", "xxx-fund-send", "xxx-fund-success", "xxx-refund", "xxx-end", "xxx-fund-error"}},
        {"xxx-fund-success", own.XxxFundSuccess(), {"xxx-redeem"}},
        {"xxx-fund-error", own.XxxFundError(), {"set-error-state"}},
        {"xxx-redeem", own.XxxRedeem(), {"xxx-redeem-scan", "xxx-redeem-send", "xxx-redeem-error"}},
        {"xxx-redeem-scan",
         own.XxxRedeemScan(),
         {"xxx-redeem-wait", "xxx-redeem-send", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-wait",
         own.XxxRedeemWait(),
         {"xxx-redeem-send", "xxx-redeem-scan", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-send", own.XxxRedeemSend(), {"xxx-redeem-wait-confirm", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-wait-confirm",
         own.XxxRedeemWaitConfirm(),
         {"xxx-redeem-send", "xxx-refund", "xxx-redeem-success", "xxx-redeem-error"}},
        {"xxx-redeem-success", own.XxxRedeemSuccess(), {"xxx-end"}},
        {"xxx-redeem-error", own.XxxRedeemError(), {"set-error-state"}},
        {"xxx-refund", own.XxxRefund(), {"xxx-refund-send", "xxx-refund-error"}},
        {"xxx-refund-send", own.XxxRefundSend(), {"xxx-refund-wait-confirm", "xxx-refund-error"}},
        {"xxx-refund-wait-confirm",
         own.XxxRefundWaitConfirm(),
         {"xxx-refund-send", "xxx-redeem", "xxx-refund-success", "xxx-refund-error"}},
        {"xxx-refund-success", own.XxxRefundSuccess(), {"xxx-end"}},
        {"xxx-refund-error", own.XxxRefundError(), {"set-error-state"}},
    };
}

TEST(EthEthMachine, MatchesThePairsTableStateByStateAndEdgeByEdge) {
    const auto machine = BuiltMachine();
    const std::vector<Row> table = ExpectedTable();
    // The row count is fixed first, then matched against the machine. As the 59 names are distinct
    // and each is looked up below, equal sizes leave no room for a state the table does not know.
    // Adding a state means a new row and a new number here.
    ASSERT_EQ(table.size(), 59u);
    ASSERT_EQ(machine->GetStates().size(), table.size());
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "start");

    // Collected in a pass of its own because the restore rows stand in the middle of the table and
    // need the names of the rows after them too.
    std::set<std::string> allNames;
    for (const Row& row : table) {
        allNames.insert(row.name);
    }
    size_t explicitMoves = 0;
    for (const Row& row : table) {
        const auto state = machine->GetState(row.name);
        // Fatal, unlike the comparisons further down, because the state is dereferenced next. The
        // handler is asserted for a similar reason: an empty std::function reports the type void,
        // which would only show as a confusing mismatch.
        ASSERT_TRUE(state) << row.name << " is missing";
        // Each state runs the handler of the creator that owns it: a handler's lambda has a type of
        // its own, so a state wired to a neighbour's handler shows here.
        ASSERT_TRUE(state->GetHandler()) << row.name << " has no handler";
        EXPECT_EQ(std::type_index(state->GetHandler().target_type()), std::type_index(row.handler.target_type()))
            << row.name << " runs another handler";
        // These two rows must reach all 59 states, themselves and "end" included, so they are held
        // against the collected names instead of their own empty sets.
        if (row.name == "restore-[r]" || row.name == "swap-keys-restore-[r]") {
            // A restored swap resumes at whatever state it was saved in.
            EXPECT_EQ(NextStates(*machine, row.name), allNames) << row.name;
            // Skipping the rest keeps the 2 × 59 = 118 restore edges out of the sum, which counts
            // only edges spelled out in the table.
            continue;
        }
        EXPECT_EQ(NextStates(*machine, row.name), row.next) << row.name;
        explicitMoves += row.next.size();
    }
    // Guards the table itself: an edge dropped from both the program and its row would pass the
    // comparison above but change this total. The 57 ordinary rows add up to 116, from 0 for "end"
    // and 1 for "start" to 6 for "xxx-fund-verify". A change to the edges has to update the number
    // as well.
    EXPECT_EQ(explicitMoves, 116u);
}

TEST(EthEthMachine, OnlyTwoErrorStatesShareAHandlerSoTheTableComparisonTellsStatesApart) {
    // Both of these only hand over to "set-error-state"; every other state runs a handler of its
    // own, so the comparison above catches a state wired to a neighbour's handler.
    const std::vector<Row> table = ExpectedTable();
    // Groups the state names by handler type, so a group with more than one name marks states that
    // the type comparison cannot tell apart.
    std::map<std::type_index, std::set<std::string>> byHandler;
    for (const Row& row : table) {
        byHandler[std::type_index(row.handler.target_type())].insert(row.name);
    }
    std::vector<std::set<std::string>> shared;
    for (const auto& [type, names] : byHandler) {
        if (names.size() > 1) {
            shared.push_back(names);
        }
    }
    // One pair among 59 rows means 58 distinct handler types. The order of type_index keys is
    // unspecified, but with a single group expected it cannot affect the result, and the names
    // inside the group are sorted by the set. Giving two more states a common handler fails here,
    // as the table test would then no longer notice them being swapped.
    EXPECT_EQ(shared, (std::vector<std::set<std::string>>{{"check-balance-error", "setup-swap-error"}}));
}

TEST(EthEthMachine, RefusesToBuildWithoutItsContextOrOverATakenName) {
    // Constructed directly instead of through MakeMachine, so it has no context. The refusal must
    // leave it untouched, with neither states nor a current state.
    auto bare = std::make_shared<core::statemachine::swaps::coinswap::StateMachine>("coin-swap");
    EXPECT_FALSE(Factory().BuildEthEthStates(bare));
    EXPECT_TRUE(bare->GetStates().empty());
    EXPECT_FALSE(bare->GetCurrentState());

    auto taken = MachineWithContext();
    const auto common = taken->GetContext("common");
    // Occupies "start", a name the build needs for itself. The refused build must add nothing
    // beside it, hence one state afterwards and not a partly built graph.
    ASSERT_TRUE(taken->AddState(core::statemachine::swaps::coinswap::MakeState("start", taken, common, {})));
    EXPECT_FALSE(Factory().BuildEthEthStates(taken));
    EXPECT_EQ(taken->GetStates().size(), 1u);
}

TEST(EthEthMachine, AMoveOffAStatesEdgesIsRefusedAndTheRefundRoadCanStillRedeem) {
    const auto machine = BuiltMachine();
    const auto fund = machine->GetState("xxx-fund");
    // SetCurrentState places the machine without asking for an edge: it stands at "start", whose
    // only edge goes to "set-swap-info", and still accepts "xxx-fund". SetNextState is the call
    // that honours the edges.
    ASSERT_TRUE(machine->SetCurrentState(fund));
    // "xxx-redeem" is not among the four targets of "xxx-fund", so the move must fail and leave
    // the current state as it was. Funding has to pass through "xxx-fund-success" before
    // redeeming.
    EXPECT_FALSE(fund->SetNextState("xxx-redeem"));
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "xxx-fund");

    const auto refundWait = machine->GetState("xxx-refund-wait-confirm");
    ASSERT_TRUE(machine->SetCurrentState(refundWait));
    // While a refund waits for confirmation the swap may still turn to redeeming, because
    // "xxx-redeem" is one of this state's four edges. The move is asked of the state, yet it is
    // the machine's current state that changes.
    EXPECT_TRUE(refundWait->SetNextState("xxx-redeem"));
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "xxx-redeem");
}

}  // namespace
}  // namespace velkor::test::eth_eth_machine_test
