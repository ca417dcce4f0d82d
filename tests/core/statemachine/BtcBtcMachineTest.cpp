/*
 * Checks the state graph that the factory builds for a BTC-like/BTC-like coin swap, without
 * running any handler. One helper builds the machine over a context made of null pointers, and
 * another turns a state's edges into a set of names that can be compared. The tests fix the totals
 * of states and moves, spell out the edges at chosen branch points, and try one forbidden and one
 * permitted move. A build on a machine without a context is checked on its own and must leave that
 * machine empty.
 */
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace velkor::test {
namespace {

using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::v1::Factory;

// The name must belong to the machine, because the looked-up state is dereferenced without a null
// check.
std::set<std::string> NextStates(IStateMachine& machine, const std::string& name) {
    std::set<std::string> names;
    for (const auto& [next, state] : machine.GetState(name)->GetNextStates()) {
        names.insert(next);
    }
    return names;
}

std::shared_ptr<IStateMachine> BuiltMachine() {
    Factory factory;
    auto machine = factory.MakeMachine("coin-swap", std::make_shared<Context>(nullptr, nullptr, nullptr, nullptr));
    // ASSERT macros return without a value, so a function that returns a machine has to use
    // EXPECT. A failure is reported here, but the caller still receives the pointer.
    EXPECT_TRUE(machine);
    EXPECT_TRUE(factory.BuildBtcBtcStates(machine));
    return machine;
}

TEST(BtcBtcMachine, AMachineWithoutItsCommonContextGetsNoStates) {
    auto machine = std::make_shared<core::statemachine::swaps::coinswap::StateMachine>("coin-swap");
    EXPECT_FALSE(Factory().BuildBtcBtcStates(machine));
    EXPECT_TRUE(machine->GetStates().empty());
    EXPECT_FALSE(machine->GetCurrentState());
}

TEST(BtcBtcMachine, HoldsTheStatesAndMovesOfBothSidesStartingAtStart) {
    const auto machine = BuiltMachine();
    ASSERT_EQ(machine->GetStates().size(), 57u);
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "start");

    size_t moves = 0;
    for (const auto& [name, state] : machine->GetStates()) {
        EXPECT_TRUE(state->GetHandler()) << name << " has no handler";
        if (name == "restore-[r]" || name == "swap-keys-restore-[r]") {
            // A restored swap may resume at any state.
            EXPECT_EQ(state->GetNextStates().size(), 57u) << name;
            // The two restore states are left out of the total below and of the ban on returning
            // to start.
            continue;
        }
        moves += state->GetNextStates().size();
        EXPECT_EQ(state->GetNextStates().count("start"), 0u) << name << " may go back to start";
    }
    // Sums the edges of the 55 states that are not restore states. One lost edge and one stray
    // edge would cancel out in this sum, so the branch points below are also compared by name.
    EXPECT_EQ(moves, 106u);
    EXPECT_TRUE(NextStates(*machine, "end").empty());

    // Where the two sides part and where a funded side may turn back.
    EXPECT_EQ(NextStates(*machine, "setup-communication-data"),
              (std::set<std::string>{"communication-data-send-request", "communication-data-wait-request",
                                     "setup-communication-data-error"}));
    EXPECT_EQ(NextStates(*machine, "xxx-redeem-send"),
              (std::set<std::string>{"xxx-redeem-wait-confirm", "xxx-refund", "xxx-redeem-error"}));
    // A wait on the counterparty ends at this side's own deadline.
    EXPECT_EQ(NextStates(*machine, "xxx-fund-verify"),
              (std::set<std::string>{"xxx-fund-send", "xxx-fund-success", "xxx-refund", "xxx-end", "xxx-fund-error"}));
    EXPECT_EQ(NextStates(*machine, "xxx-redeem-wait-confirm"),
              (std::set<std::string>{"xxx-redeem-success", "xxx-refund", "xxx-redeem-error"}));
    EXPECT_EQ(NextStates(*machine, "xxx-refund-send"),
              (std::set<std::string>{"xxx-refund-wait-confirm", "xxx-redeem", "xxx-refund-error"}));
    // A redeem may take the refund's place until the refund is mined.
    EXPECT_EQ(NextStates(*machine, "xxx-refund-wait-confirm"),
              (std::set<std::string>{"xxx-refund-success", "xxx-redeem", "xxx-refund-error"}));
    for (const char* error : {"check-balance-error", "setup-swap-error", "setup-communication-data-error",
                              "xxx-fund-error", "xxx-redeem-error", "xxx-refund-error"}) {
        EXPECT_EQ(NextStates(*machine, error), std::set<std::string>{"set-error-state"}) << error;
    }
}

TEST(BtcBtcMachine, AMoveOffItsStatesEdgesIsRefused) {
    const auto machine = BuiltMachine();
    const auto verify = machine->GetState("xxx-fund-verify");
    ASSERT_TRUE(machine->SetCurrentState(verify));
    // SetNextState checks the edges of the state it is called on, and a refusal must leave the
    // machine where it was.
    EXPECT_FALSE(verify->SetNextState("xxx-redeem-send"));
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "xxx-fund-verify");
    EXPECT_TRUE(verify->SetNextState("xxx-fund-success"));
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "xxx-fund-success");
}

}  // namespace
}  // namespace velkor::test
