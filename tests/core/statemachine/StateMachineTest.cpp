/*
 * Checks the rules of the state machine on small machines with hand-made states. A context has to
 * be registered before a state that uses it, and successors are declared before a move to them can
 * work. Moves go through a state's SetNextState or the machine's SetCurrentState, and an accepted
 * one is reported to the callback, which the tests use as a log. Process then runs the current
 * state's handler. Refusals are checked twice, by the returned false and by the unchanged current
 * state or log.
 */
#include "core/statemachine/IState.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateContext.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::statemachine::IState;
using core::statemachine::IStateContext;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::MakeState;
using core::statemachine::swaps::coinswap::MakeStateContext;
using core::statemachine::swaps::coinswap::StateMachine;

// A machine with a registered "common" context and states "a" -> "b", "a" -> "c"; the callback
// writes every new current state into `entered`.
struct Machine {
    std::shared_ptr<StateMachine> machine = std::make_shared<StateMachine>("m");
    // The same object under its interface type, as the factory functions take it. States and
    // contexts made with it belong to this machine.
    std::shared_ptr<IStateMachine> base = machine;
    std::shared_ptr<IStateContext> common = MakeStateContext("common", nullptr, base, nullptr);
    std::vector<std::string> entered;

    Machine() {
        EXPECT_TRUE(machine->AddContext(common));
        for (const char* name : {"a", "b", "c"}) {
            EXPECT_TRUE(machine->AddState(MakeState(name, base, common, [](IState&) { return false; })));
        }
        // Only "a" gets successors; "b" and "c" are dead ends until a test adds more.
        EXPECT_TRUE(machine->GetState("a")->AddNextState(machine->GetState("b")));
        EXPECT_TRUE(machine->GetState("a")->AddNextState(machine->GetState("c")));
        // The callback holds this, so a Machine must stay where it was built and not be copied or
        // moved.
        machine->SetStateChangedCallback([this](const IState& state) { entered.push_back(state.GetName()); });
        EXPECT_TRUE(machine->SetCurrentState(machine->GetState("a")));
        // Setting "a" was itself reported, so the log is emptied and a test sees only its own
        // moves.
        entered.clear();
    }
};

TEST(StateMachineTest, StatesNeedTheirContextRegisteredAndUniqueNames) {
    auto machine = std::make_shared<StateMachine>("m");
    std::shared_ptr<IStateMachine> base = machine;
    auto common = MakeStateContext("common", nullptr, base, nullptr);
    auto first = MakeState("s", base, common, [](IState&) { return true; });
    // Refused only because its context is not registered yet: the same state object is accepted
    // below, once the context is in.
    EXPECT_FALSE(machine->AddState(first));
    ASSERT_TRUE(machine->AddContext(common));
    EXPECT_FALSE(machine->AddContext(MakeStateContext("common", nullptr, base, nullptr)));
    EXPECT_TRUE(machine->AddState(first));
    EXPECT_FALSE(machine->AddState(MakeState("s", base, common, [](IState&) { return false; })));
    // The refused duplicate must not have replaced the first state.
    EXPECT_EQ(machine->GetState("s"), first);

    // A state or context of another machine is refused even under a free name.
    auto other = std::make_shared<StateMachine>("other");
    std::shared_ptr<IStateMachine> otherBase = other;
    auto otherContext = MakeStateContext("common", nullptr, otherBase, nullptr);
    ASSERT_TRUE(other->AddContext(otherContext));
    EXPECT_FALSE(machine->AddContext(MakeStateContext("second", nullptr, otherBase, nullptr)));
    EXPECT_FALSE(machine->AddState(MakeState("t", otherBase, otherContext, nullptr)));
    // The name and machine fit, and this machine even has a context called "common", but not this
    // one. Contexts are matched by identity, not by name.
    EXPECT_FALSE(machine->AddState(MakeState("t", base, otherContext, nullptr)));
}

TEST(StateMachineTest, MovesOnlyToDeclaredSuccessorsByExactName) {
    Machine m;
    IState& a = *m.machine->GetState("a");
    // "c" exists but "a" may not reach "a" itself; names are case-sensitive.
    EXPECT_FALSE(a.SetNextState("a"));
    EXPECT_FALSE(a.SetNextState("B"));
    EXPECT_FALSE(a.SetNextState("missing"));
    EXPECT_EQ(m.machine->GetCurrentState()->GetName(), "a");
    // A refused move changes nothing and is not reported either.
    EXPECT_TRUE(m.entered.empty());
    EXPECT_TRUE(a.SetNextState("b"));
    EXPECT_EQ(m.machine->GetCurrentState()->GetName(), "b");
    EXPECT_EQ(m.entered, std::vector<std::string>{"b"});
    // No builder fills the second table.
    EXPECT_FALSE(a.SetPrevState("b"));
}

TEST(StateMachineTest, StatesThatNameEachOtherGoWithTheirMachine) {
    // Weak pointers expire only once the last owner is gone. If successors were held by owning
    // pointers, the loops built below would keep the states alive after their machine and both
    // checks would fail.
    std::weak_ptr<IState> a;
    std::weak_ptr<IState> restore;
    {
        Machine m;
        auto state = MakeState("restore", m.base, m.common, [](IState&) { return false; });
        ASSERT_TRUE(m.machine->AddState(state));
        // As the builders do: a restore state may move to every state, itself included, and a
        // state may lead back to an earlier one.
        for (const auto& [name, target] : m.machine->GetStates()) {
            ASSERT_TRUE(state->AddNextState(target));
        }
        // With "a" -> "b" from the constructor this closes a loop of two, beside the restore
        // state's link to itself.
        ASSERT_TRUE(m.machine->GetState("b")->AddNextState(m.machine->GetState("a")));
        a = m.machine->GetState("a");
        restore = state;
    }
    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(restore.expired());
}

TEST(StateMachineTest, TheLockRefusesEveryMoveUntilReleased) {
    Machine m;
    IState& a = *m.machine->GetState("a");
    m.machine->SetLocked(true);
    EXPECT_FALSE(a.SetNextState("b"));
    // The lock covers both ways to move: through the state's successors and directly on the
    // machine.
    EXPECT_FALSE(m.machine->SetCurrentState(m.machine->GetState("c")));
    EXPECT_EQ(m.machine->GetCurrentState()->GetName(), "a");
    m.machine->SetLocked(false);
    EXPECT_TRUE(a.SetNextState("b"));
    // Only the move after the release is logged, so moves refused under the lock are dropped, not
    // kept for later.
    EXPECT_EQ(m.entered, std::vector<std::string>{"b"});
}

TEST(StateMachineTest, ProcessRunsTheCurrentHandlerAndOnlyIt) {
    auto machine = std::make_shared<StateMachine>("m");
    std::shared_ptr<IStateMachine> base = machine;
    // Without a current state there is nothing to run, and the answer is false.
    EXPECT_FALSE(machine->Process());
    auto common = MakeStateContext("common", nullptr, base, nullptr);
    ASSERT_TRUE(machine->AddContext(common));
    int runs = 0;
    ASSERT_TRUE(machine->AddState(MakeState("counting", base, common, [&runs](IState& state) {
        ++runs;
        // True only if the handler was given the state it belongs to; Process passes the handler's
        // result on.
        return state.GetName() == "counting";
    })));
    ASSERT_TRUE(machine->AddState(MakeState("empty", base, common, nullptr)));
    ASSERT_TRUE(machine->SetCurrentState(machine->GetState("counting")));
    EXPECT_TRUE(machine->Process());
    // One run after one SetCurrentState and one Process: entering a state does not run its
    // handler.
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(machine->SetCurrentState(machine->GetState("empty")));
    // A state may have no handler; processing it gives false and does not fall back to the earlier
    // one.
    EXPECT_FALSE(machine->Process());
    EXPECT_EQ(runs, 1);
}

TEST(StateMachineTest, AStateOfAnotherMachineCannotBecomeCurrent) {
    Machine m;
    Machine other;
    // This machine has a "b" of its own, but the state itself is compared, not its name.
    EXPECT_FALSE(m.machine->SetCurrentState(other.machine->GetState("b")));
    EXPECT_EQ(m.machine->GetCurrentState()->GetName(), "a");
    // Moving to the current state again is allowed and reported again.
    EXPECT_TRUE(m.machine->SetCurrentState(m.machine->GetState("a")));
    EXPECT_EQ(m.entered, std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace velkor::test
