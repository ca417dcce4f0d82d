/*
 * Checks the state graph that the v1 Factory builds for a Monero/Ethereum swap against a table
 * kept by hand, so that a state or move added, dropped or redirected on one side only makes a test
 * fail. Machines come from MakeMachine with an empty context, are filled by
 * BuildXmrEthStateMachine and are then read back by state name. The tests cover the whole graph,
 * the builds that must be refused, and the moves a state must refuse once the graph stands. They
 * look at structure and transitions only and never call Process.
 */
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velkor::test::xmr_eth_machine_test {
namespace {

using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::v1::Factory;

// The Monero/Ethereum machine written out by hand: each state in the order
// of creation with the states it may move to. The restore states move to every state.
const std::vector<std::pair<std::string, std::set<std::string>>>& ExpectedMachine() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The two restore rows have empty sets as placeholders: the test compares those states with
    // the set of all names instead of with their row. An empty set on "end" is meant literally, as
    // no move leaves it.
    static const std::vector<std::pair<std::string, std::set<std::string>>> rows = {
        {"start", {"set-swap-info"}},
        {"end", {}},
        {"set-swap-info", {"set-swap-roles"}},
        {"utc-time-check", {"check-balance", "set-error-state"}},
        {"start-swap", {"xxx-start", "xmr-start"}},
        {"end-swap", {"swap-keys-free"}},
        {"set-swap-roles", {"utc-time-check", "set-error-state"}},
        {"set-error-state", {"process-error-state"}},
        {"process-error-state", {"swap-keys-free"}},
        {"set-finished-state", {"wait-send-messages"}},
        {"wait-send-messages", {"end"}},
        {"check-balance", {"xxx-check-balance", "xmr-check-balance", "check-balance-error"}},
        {"xxx-check-balance", {"xxx-wait-check-balance", "check-balance-error"}},
        {"xxx-wait-check-balance", {"check-balance-success", "check-balance-error"}},
        {"xmr-check-balance", {"xmr-wait-check-balance", "check-balance-error"}},
        {"xmr-wait-check-balance", {"check-balance-success", "check-balance-error"}},
        {"check-balance-success", {"setup-swap"}},
        {"check-balance-error", {"set-error-state"}},
        {"restore-[r]", {}},
        {"swap-keys-restore-[r]", {}},
        {"setup-swap", {"swap-keys-generate", "swap-init", "setup-swap-error"}},
        {"setup-swap-success", {"setup-communication-data", "setup-swap-error"}},
        {"setup-swap-error", {"set-error-state"}},
        {"swap-keys-generate", {"swap-init", "setup-swap-error"}},
        {"swap-keys-free", {"set-finished-state"}},
        {"swap-init", {"setup-swap-success", "setup-swap-error"}},
        {"setup-communication-data",
         {"communication-data-send-request", "communication-data-wait-request", "setup-communication-data-error"}},
        {"setup-communication-data-success", {"start-swap"}},
        {"setup-communication-data-error", {"set-error-state"}},
        {"communication-data-send-request", {"communication-data-wait-response", "setup-communication-data-error"}},
        {"communication-data-send-response", {"communication-data-wait-approve", "setup-communication-data-error"}},
        {"communication-data-wait-request", {"communication-data-validate-request", "setup-communication-data-error"}},
        {"communication-data-wait-response", {"communication-data-validate-response", "setup-communication-data-error"}},
        {"communication-data-validate-request", {"communication-data-send-response", "setup-communication-data-error"}},
        {"communication-data-validate-response", {"communication-data-wait-accept", "setup-communication-data-error"}},
        {"communication-data-wait-accept", {"setup-communication-data-success", "setup-communication-data-error"}},
        {"communication-data-wait-approve", {"setup-communication-data-success", "setup-communication-data-error"}},
        {"xxx-start", {"xxx-fund"}},
        {"xxx-end", {"end-swap"}},
        {"xxx-fund", {"xxx-fund-get-asset-send", "xxx-fund-create-send", "xxx-fund-error"}},
        {"xxx-fund-get-asset-send", {"xxx-fund-get-asset-wait-confirm", "xxx-fund-error"}},
        {"xxx-fund-get-asset-wait-confirm", {"xxx-fund-get-asset-send", "xxx-fund-erc20-send", "xxx-fund-error"}},
        {"xxx-fund-erc20-send", {"xxx-fund-erc20-wait-confirm", "xxx-fund-error"}},
        {"xxx-fund-erc20-wait-confirm", {"xxx-fund-erc20-send", "xxx-fund-create-send", "xxx-fund-error"}},
        {"xxx-fund-create-send", {"xxx-fund-create-wait-confirm", "xxx-fund-error"}},
        {"xxx-fund-create-wait-confirm", {"xxx-fund-create-send", "xxx-fund-wait-verify", "xxx-fund-error"}},
        {"xxx-fund-wait-verify", {"xxx-fund-wait", "xxx-redeem-scan", "xxx-refund-send", "xxx-fund-error"}},
        {"xxx-fund-wait", {"xxx-fund-verify", "xxx-redeem-scan", "xxx-refund-send", "xxx-fund-error"}},
        {"xxx-fund-verify", {"xxx-fund-success", "xxx-redeem-scan", "xxx-refund-send", "xxx-fund-error"}},
        {"xxx-fund-success", {"xxx-set-ready-send"}},
        {"xxx-fund-error", {"set-error-state"}},
        {"xxx-set-ready-send", {"xxx-set-ready-wait-confirm", "xxx-redeem-scan", "xxx-refund-send", "xxx-set-ready-error"}},
        {"xxx-set-ready-wait-confirm",
         {"xxx-set-ready-success", "xxx-set-ready-send", "xxx-redeem-scan", "xxx-refund-send", "xxx-set-ready-error"}},
        {"xxx-set-ready-success", {"xxx-redeem-scan"}},
        {"xxx-set-ready-error", {"set-error-state"}},
        {"xxx-redeem-scan", {"xxx-redeem-wait", "xxx-redeem-send", "xxx-refund-send", "xxx-redeem-error"}},
        {"xxx-redeem-wait", {"xxx-redeem-send", "xxx-redeem-scan", "xxx-refund-send", "xxx-redeem-error"}},
        {"xxx-redeem-send", {"xxx-redeem-wait-confirm", "xxx-redeem-error"}},
        {"xxx-redeem-wait-confirm", {"xxx-redeem-success", "xxx-redeem-error"}},
        {"xxx-redeem-success", {"xxx-end"}},
        {"xxx-redeem-error", {"set-error-state"}},
        {"xxx-refund-send", {"xxx-refund-wait-confirm", "xxx-refund-error"}},
        {"xxx-refund-wait-confirm", {"xxx-refund-send", "xxx-redeem-scan", "xxx-refund-success", "xxx-refund-error"}},
        {"xxx-refund-success", {"xxx-end"}},
        {"xxx-refund-error", {"set-error-state"}},
        {"xmr-start", {"xmr-fund-wait"}},
        {"xmr-end", {"end-swap"}},
        {"xmr-fund-send", {"xmr-fund-wait-confirm", "xmr-end", "xmr-fund-error"}},
        {"xmr-fund-wait-confirm", {"xmr-fund-wait-verify", "xmr-fund-error"}},
        {"xmr-fund-wait-verify", {"xmr-fund-success", "xmr-redeem-send", "xmr-refund-scan", "xmr-fund-error"}},
        {"xmr-fund-wait", {"xmr-fund-verify", "xmr-end", "xmr-fund-error"}},
        {"xmr-fund-verify", {"xmr-fund-send", "xmr-end", "xmr-fund-error"}},
        {"xmr-fund-success", {"xmr-set-ready-scan"}},
        {"xmr-fund-error", {"set-error-state"}},
        {"xmr-set-ready-scan",
         {"xmr-set-ready-wait", "xmr-set-ready-verify", "xmr-redeem-send", "xmr-refund-scan", "xmr-set-ready-error"}},
        {"xmr-set-ready-wait",
         {"xmr-set-ready-verify", "xmr-set-ready-scan", "xmr-redeem-send", "xmr-refund-scan", "xmr-set-ready-error"}},
        {"xmr-set-ready-verify",
         {"xmr-set-ready-scan", "xmr-set-ready-success", "xmr-redeem-send", "xmr-refund-scan", "xmr-set-ready-error"}},
        {"xmr-set-ready-success", {"xmr-redeem-send"}},
        {"xmr-set-ready-error", {"set-error-state"}},
        {"xmr-redeem-send", {"xmr-redeem-wait-confirm", "xmr-refund-scan", "xmr-redeem-error"}},
        {"xmr-redeem-wait-confirm", {"xmr-redeem-send", "xmr-refund-scan", "xmr-redeem-success", "xmr-redeem-error"}},
        {"xmr-redeem-success", {"xmr-end"}},
        {"xmr-redeem-error", {"set-error-state"}},
        // The watch for Alice's refund may turn to Bob's claim between the windows.
        {"xmr-refund-scan", {"xmr-refund-wait", "xmr-refund-send", "xmr-redeem-send", "xmr-refund-error"}},
        {"xmr-refund-wait", {"xmr-refund-scan", "xmr-refund-send", "xmr-refund-error"}},
        {"xmr-refund-send", {"xmr-refund-wait-confirm", "xmr-refund-error"}},
        {"xmr-refund-wait-confirm", {"xmr-refund-success", "xmr-refund-error"}},
        {"xmr-refund-success", {"xmr-end"}},
        {"xmr-refund-error", {"set-error-state"}},
    };
    return rows;
}

// Reduces a state's moves to the names they are filed under, in a set, so that they compare with a
// table row whatever order they were added in. The name must belong to a state the machine holds,
// because the lookup result is dereferenced unchecked.
std::set<std::string> NextStates(IStateMachine& machine, const std::string& name) {
    std::set<std::string> names;
    for (const auto& [next, state] : machine.GetState(name)->GetNextStates()) {
        names.insert(next);
    }
    return names;
}

// The context carries four null pointers, with no worker, wallet or swap behind it. That is enough
// here because building needs the context to be present, and these tests run no step that would
// use what it points to.
std::shared_ptr<IStateMachine> NewMachine(Factory& factory) {
    return factory.MakeMachine("coin-swap", std::make_shared<Context>(nullptr, nullptr, nullptr, nullptr));
}

TEST(XmrEthMachine, HoldsEveryStateWithItsMovesAndTheRestoreLoops) {
    Factory factory;
    const auto machine = NewMachine(factory);
    ASSERT_TRUE(machine);
    ASSERT_TRUE(factory.BuildXmrEthStateMachine(machine));
    // The build itself puts the machine on its first state; nothing in this test calls
    // SetCurrentState.
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "start");

    const auto& expected = ExpectedMachine();
    // Checks the table before the machine, so that a row lost in an edit is reported as the
    // table's fault. Both sizes are asserted because equal counts, together with every listed name
    // being found below, leave no room for a state the table does not know.
    ASSERT_EQ(expected.size(), 89u);
    ASSERT_EQ(machine->GetStates().size(), 89u);
    // The full set of names has to be complete before the main loop starts: "restore-[r]" comes
    // early in the table and is compared with all names, including those of rows after it.
    std::set<std::string> all;
    for (const auto& [name, next] : expected) {
        all.insert(name);
    }
    // Two totals: `single` counts the moves of the ordinary states, `allowed` those of the restore
    // states as well.
    size_t single = 0;
    size_t allowed = 0;
    // How many ordinary states lead into each name. A name that none leads into gets no entry at
    // all, which the last loop relies on.
    std::map<std::string, int> entered;
    for (const auto& [name, next] : expected) {
        const auto state = machine->GetState(name);
        // Must be an ASSERT: the lines below dereference the state, so a missing one has to end
        // the test here.
        ASSERT_TRUE(state) << name << " is missing";
        EXPECT_TRUE(state->GetHandler()) << name << " has no handler";
        const std::set<std::string> actual = NextStates(*machine, name);
        allowed += actual.size();
        // A restore state may move to every state, itself and the other restore state included.
        // The `continue` keeps these moves out of `entered`; counted there, they would make every
        // state look entered and the last loop would fail for "start".
        if (name == "restore-[r]" || name == "swap-keys-restore-[r]") {
            EXPECT_EQ(actual, all) << name;
            continue;
        }
        // Whole sets are compared, so a surplus move fails just as a missing one does.
        EXPECT_EQ(actual, next) << name;
        single += actual.size();
        for (const auto& to : actual) {
            ++entered[to];
        }
    }
    // The totals guard the table itself: a move changed both in the factory and in its row passes
    // the comparison above, but still shifts the sum. "end" adds 0 to it, "start" 1 and
    // "utc-time-check" 2.
    EXPECT_EQ(single, 183u);
    // The 183 ordinary moves plus 89 from each of the two restore states: 183 + 2 * 89 = 361.
    EXPECT_EQ(allowed, 361u);
    // Only the restore loops lead into "start" and the two restore states.
    for (const auto& name : all) {
        const bool entry = name == "start" || name == "restore-[r]" || name == "swap-keys-restore-[r]";
        // Compares two truths, so it fails both ways: for an ordinary state that nothing leads
        // into, and for one of the three entry states that gained a way in. "end" is entered from
        // "wait-send-messages", so its count is 1 and both sides are false.
        EXPECT_EQ(entered.count(name) == 0, entry) << name;
    }
}

TEST(XmrEthMachine, AMachineWithoutItsCommonContextOrBuiltTwiceIsRefused) {
    // Constructed directly instead of through MakeMachine, so no context was ever handed to it.
    auto bare = std::make_shared<core::statemachine::swaps::coinswap::StateMachine>("coin-swap");
    EXPECT_FALSE(Factory().BuildXmrEthStateMachine(bare));
    // The refusal has to come before the first state is added, leaving no half-built machine
    // behind.
    EXPECT_TRUE(bare->GetStates().empty());

    Factory factory;
    const auto machine = NewMachine(factory);
    ASSERT_TRUE(factory.BuildXmrEthStateMachine(machine));
    // A second build on the same machine reports failure and changes nothing: the count stays at
    // 89, and "start", taken as a sample, keeps its single move.
    EXPECT_FALSE(factory.BuildXmrEthStateMachine(machine));
    EXPECT_EQ(machine->GetStates().size(), 89u);
    EXPECT_EQ(NextStates(*machine, "start"), std::set<std::string>{"set-swap-info"});
}

TEST(XmrEthMachine, AMoveOffItsStatesEdgesIsRefused) {
    Factory factory;
    const auto machine = NewMachine(factory);
    ASSERT_TRUE(factory.BuildXmrEthStateMachine(machine));
    const auto wait = machine->GetState("xmr-fund-wait-verify");
    // Puts the machine straight onto the state, without walking the moves that lead there from
    // "start". SetNextState, used below, is the call that is held to the state's moves.
    ASSERT_TRUE(machine->SetCurrentState(wait));
    // Waiting for the verdict on his lock, Bob may neither sweep back at once nor step onto Alice's
    // track, and a name that differs only in case is another name.
    for (const char* refused : {"xmr-refund-send", "xxx-refund-send", "XMR-FUND-SUCCESS", "start"}) {
        // "xmr-refund-send" lies two moves away, through "xmr-refund-scan", so being reachable
        // later is not enough. "start" and "xxx-refund-send" are states of this machine too, but
        // not next states of this one.
        EXPECT_FALSE(wait->SetNextState(refused)) << refused;
        // Checked after every refusal, since a call that returned false but had already moved the
        // machine would otherwise go unnoticed.
        EXPECT_EQ(machine->GetCurrentState()->GetName(), "xmr-fund-wait-verify");
    }
    // The same state object then takes a listed move, which shows that the refusals came from the
    // names and that four of them in a row did not block it. The call is made on the state, yet it
    // is the machine's current state that changes.
    EXPECT_TRUE(wait->SetNextState("xmr-fund-success"));
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "xmr-fund-success");
}

}  // namespace
}  // namespace velkor::test::xmr_eth_machine_test
