/*
 * Checks the graph that the factory builds for the XMR/BTC swap against a text table and against
 * rules of its own. The table is read into sets of names, the built machine is read into sets of
 * the same shape, and the two are compared, so a missing move fails just as an extra one does.
 * Further tests walk the graph from its start, try moves that must be refused, and make the build
 * fail at three different points. Each test makes a fresh machine, because building and moving
 * both change it.
 */
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::v1::Factory;

// The table lists no moves for these two, so the tests treat them apart from the other states.
const char* const kRestoreStates[] = {"restore-[r]", "swap-keys-restore-[r]"};

// The machine as its table file lists it: the states in declaration order and each state's moves.
struct Table {
    std::vector<std::string> states;
    std::map<std::string, std::set<std::string>> moves;
    size_t moveCount = 0;
};

// Lines whose first word is neither "state" nor "move", blank ones included, are skipped. A file
// that does not open is reported but does not stop the reading: the table comes back empty, and
// the caller's count check ends the test.
Table ReadTable() {
    Table table;
    std::ifstream file(std::string(VELKOR_TESTS_DIR "/core/statemachine/data/xmr-btc-machine.txt"));
    EXPECT_TRUE(file.is_open());
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string kind, from, to;
        words >> kind >> from >> to;
        if (kind == "state") {
            table.states.push_back(from);
            // Creates an empty entry, so a state without moves, such as "end", is still compared
            // and an unexpected move out of it is noticed.
            table.moves[from];
        } else if (kind == "move") {
            EXPECT_TRUE(table.moves[from].insert(to).second) << "move listed twice: " << from << " -> " << to;
            ++table.moveCount;
        }
    }
    return table;
}

// The context carries only null pointers, so these tests inspect the graph and run no handler
// except that of "end".
std::shared_ptr<IStateMachine> NewMachine() {
    return Factory().MakeMachine("coin-swap", std::make_shared<Context>(nullptr, nullptr, nullptr, nullptr));
}

// The name must exist in the machine, as the state found is used without a check.
std::set<std::string> NextStates(const IStateMachine& machine, const std::string& name) {
    std::set<std::string> names;
    for (const auto& [next, state] : machine.GetState(name)->GetNextStates()) {
        names.insert(next);
    }
    return names;
}

TEST(XmrBtcMachine, HoldsEveryStateAndMoveOfItsTableAndStartsAtStart) {
    const Table table = ReadTable();
    ASSERT_EQ(table.states.size(), 106u);
    ASSERT_EQ(table.moveCount, 198u);

    const auto machine = NewMachine();
    ASSERT_TRUE(machine);
    ASSERT_TRUE(Factory().BuildXmrBtcStateMachine(machine));
    ASSERT_EQ(machine->GetCurrentState()->GetName(), "start");

    std::set<std::string> built;
    for (const auto& [name, state] : machine->GetStates()) {
        built.insert(name);
        EXPECT_TRUE(state->GetHandler()) << name << " has no handler";
        // The build is expected to fill in next states only; the lists of previous states stay
        // empty.
        EXPECT_TRUE(state->GetPrevStates().empty()) << name;
    }
    EXPECT_EQ(built, std::set<std::string>(table.states.begin(), table.states.end()));

    for (const auto& [name, expected] : table.moves) {
        if (name == kRestoreStates[0] || name == kRestoreStates[1]) {
            EXPECT_TRUE(expected.empty()) << "no listed move starts at " << name;
            // A saved swap resumes wherever it stood, so both restore states reach every state.
            EXPECT_EQ(NextStates(*machine, name), built) << name;
            continue;
        }
        EXPECT_EQ(NextStates(*machine, name), expected) << "moves from " << name;
    }
}

// Walks the moves that are not restore moves from `from`.
std::set<std::string> Reachable(const IStateMachine& machine, const std::string& from) {
    // The starting state counts as reached, so "end" reaches "end" although it has no moves.
    std::set<std::string> seen{from};
    std::vector<std::string> open{from};
    while (!open.empty()) {
        const std::string name = open.back();
        open.pop_back();
        for (const std::string& next : NextStates(machine, name)) {
            // Insertion succeeds only the first time a name is seen. With a -> b -> a, the second
            // sight of a is not opened again, so loops in the graph cannot keep the walk going.
            if (seen.insert(next).second) {
                open.push_back(next);
            }
        }
    }
    return seen;
}

TEST(XmrBtcMachine, EveryStateIsReachedFromStartAndEveryStateCanStillReachEnd) {
    const auto machine = NewMachine();
    ASSERT_TRUE(Factory().BuildXmrBtcStateMachine(machine));
    const std::set<std::string> fromStart = Reachable(*machine, "start");
    for (const auto& [name, state] : machine->GetStates()) {
        if (name == kRestoreStates[0] || name == kRestoreStates[1]) {
            // The walk from start must stay out of these: both lead to every state, so entering
            // one would make the reachability checks below pass whatever the other moves are.
            EXPECT_EQ(fromStart.count(name), 0u) << "a running swap never moves into " << name;
            continue;
        }
        EXPECT_EQ(fromStart.count(name), 1u) << name << " is never reached from start";
        EXPECT_EQ(Reachable(*machine, name).count("end"), 1u) << "a swap in " << name << " can never end";
    }
    EXPECT_TRUE(NextStates(*machine, "end").empty());
    // "end" does nothing and lets the worker stop.
    EXPECT_TRUE(machine->GetState("end")->Execute());
}

TEST(XmrBtcMachine, AMoveThatIsNotWiredIsRefused) {
    const auto machine = NewMachine();
    ASSERT_TRUE(Factory().BuildXmrBtcStateMachine(machine));
    // Once the sweep is out, Bob cannot turn to punishing; once the punish is out, there is no
    // way back to the refund; once his redeem is confirmed, no cancel.
    const struct {
        const char* from;
        const char* to;
    } refused[] = {{"xmr-refund-send", "xmr-punish-send"},
                   {"xmr-refund-wait-confirm", "xmr-punish-send"},
                   {"xmr-punish-wait-confirm", "xmr-refund-scan"},
                   {"xmr-redeem-success", "xmr-cancel-send"},
                   {"btc-refund-wait-confirm", "btc-redeem-scan"},
                   {"start-swap", "xmr-fund-send"}};
    for (const auto& move : refused) {
        const auto from = machine->GetState(move.from);
        // Places the machine in the state directly, without needing a move into it. If this
        // failed, the refusal below would be tested from the wrong place.
        ASSERT_TRUE(machine->SetCurrentState(from));
        EXPECT_FALSE(from->SetNextState(move.to)) << move.from << " -> " << move.to;
        EXPECT_EQ(machine->GetCurrentState()->GetName(), move.from);
    }
    // The counterpart to the refusals: "xmr-punish-send" is accepted from here, so what refused it
    // above was the state being left, not the target itself.
    const auto scan = machine->GetState("xmr-refund-scan");
    ASSERT_TRUE(machine->SetCurrentState(scan));
    EXPECT_TRUE(scan->SetNextState("xmr-punish-send"));
    EXPECT_EQ(machine->GetCurrentState()->GetName(), "xmr-punish-send");
}

TEST(XmrBtcMachine, ABuildThatIsRefusedStopsWhereItWasRefused) {
    // No "common" context: nothing is made.
    auto bare = std::make_shared<core::statemachine::swaps::coinswap::StateMachine>("coin-swap");
    // This machine is constructed directly instead of through the factory's MakeMachine, which is
    // why it has no context.
    EXPECT_FALSE(Factory().BuildXmrBtcStateMachine(bare));
    EXPECT_TRUE(bare->GetStates().empty());

    // The last declared name is taken already: every state before it is added, and since all
    // states come before any move, nothing is wired.
    const auto taken = NewMachine();
    ASSERT_TRUE(taken->AddState(core::statemachine::swaps::coinswap::MakeState(
        "xmr-punish-error", taken, taken->GetContext("common"), [](IState&) { return true; })));
    EXPECT_FALSE(Factory().BuildXmrBtcStateMachine(taken));
    // The 105 states added before the clash plus the one the test put in itself.
    EXPECT_EQ(taken->GetStates().size(), 106u);
    for (const auto& [name, state] : taken->GetStates()) {
        EXPECT_TRUE(state->GetNextStates().empty()) << name;
    }
    EXPECT_FALSE(taken->GetCurrentState());

    // A held machine refuses its first state: the graph is whole, but nothing is current.
    const auto held = NewMachine();
    held->SetLocked(true);
    EXPECT_FALSE(Factory().BuildXmrBtcStateMachine(held));
    EXPECT_EQ(held->GetStates().size(), 106u);
    // The count includes the restore state itself and the other restore state.
    EXPECT_EQ(held->GetState("restore-[r]")->GetNextStates().size(), 106u);
    // The last declared state has its move as well, so the refusal came after the wiring and not
    // partway through the states.
    EXPECT_EQ(NextStates(*held, "xmr-punish-error"), std::set<std::string>{"set-error-state"});
    EXPECT_FALSE(held->GetCurrentState());
}

}  // namespace
}  // namespace velkor::test
