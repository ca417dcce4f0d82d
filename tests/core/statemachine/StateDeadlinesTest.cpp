// Every state of every pair's table says what ends its wait on the peer or on a chain, and the
// state it takes then; a state that does not wait says so. A new state that says nothing, a
// deadline that leads nowhere the state may go, or a state named as a wait that claims not to wait
// fails here.

#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::statemachine::swaps::coinswap::v1::StateDeadline;
using core::statemachine::swaps::coinswap::v1::StateRow;

struct PairTable {
    const char* pair;
    std::vector<StateRow> (*rows)();
    bool (Factory::*build)(const std::shared_ptr<IStateMachine>&);
};

const PairTable kPairs[] = {
    {"BTC-like/BTC-like", &Factory::BtcBtcRows, &Factory::BuildBtcBtcStates},
    {"BTC-like/ETH", &Factory::BtcEthRows, &Factory::BuildBtcEthStates},
    {"ETH/ETH", &Factory::EthEthRows, &Factory::BuildEthEthStates},
    {"XMR/BTC-like", &Factory::XmrBtcRows, &Factory::BuildXmrBtcStateMachine},
    {"XMR/ETH", &Factory::XmrEthRows, &Factory::BuildXmrEthStateMachine},
};

// A state whose name says it waits: on a message, a confirmation or a scan of the chain.
bool NamedAsAWait(const std::string& name) {
    return name.find("wait") != std::string::npos || name.find("-scan") != std::string::npos;
}

// What is wrong with the rows' deadlines, one line each.
std::vector<std::string> DeadlineFaults(const std::vector<StateRow>& rows) {
    std::vector<std::string> faults;
    for (const StateRow& row : rows) {
        const std::string name = row.name;
        const StateDeadline& deadline = row.deadline;
        switch (deadline.kind) {
        case StateDeadline::Kind::Undeclared:
            faults.push_back(name + " says nothing of what ends its wait");
            continue;
        case StateDeadline::Kind::None:
            if (NamedAsAWait(name)) {
                faults.push_back(name + " is named as a wait but names no deadline");
            }
            continue;
        default:
            break;
        }
        if (deadline.which == nullptr || std::string(deadline.which).empty()) {
            faults.push_back(name + " names no deadline");
        }
        const bool reachable =
            deadline.then != nullptr && std::any_of(row.next.begin(), row.next.end(), [&](const char* next) {
                return std::string(next) == deadline.then;
            });
        if (!reachable) {
            faults.push_back(name + " goes past its deadline to a state it may not move to");
        }
    }
    return faults;
}

TEST(StateDeadlines, EveryStateOfTheFivePairsNamesWhatEndsItsWaitAndWhereItGoesThen) {
    for (const PairTable& table : kPairs) {
        Factory factory;
        const auto machine =
            factory.MakeMachine("coin-swap", std::make_shared<Context>(nullptr, nullptr, nullptr, nullptr));
        ASSERT_TRUE(machine) << table.pair;
        ASSERT_TRUE((factory.*table.build)(machine)) << table.pair;
        const std::vector<StateRow> rows = table.rows();
        // The table is the machine: one row per state, and the deadline's state among the moves the
        // machine was given.
        EXPECT_EQ(rows.size(), machine->GetStates().size()) << table.pair;
        size_t waiting = 0;
        for (const StateRow& row : rows) {
            const auto state = machine->GetState(row.name);
            ASSERT_TRUE(state) << table.pair << ": " << row.name;
            if (row.deadline.then != nullptr) {
                EXPECT_EQ(state->GetNextStates().count(row.deadline.then), 1u) << table.pair << ": " << row.name;
            }
            waiting += row.deadline.kind != StateDeadline::Kind::None ? 1 : 0;
        }
        EXPECT_GT(waiting, 10u) << table.pair;
        for (const std::string& fault : DeadlineFaults(rows)) {
            ADD_FAILURE() << table.pair << ": " << fault;
        }
    }
}

// The check itself: each kind of gap in a table is found.
TEST(StateDeadlines, ARowWithoutADeadlineOrWithOneLeadingNowhereIsFound) {
    const std::vector<StateRow> rows = Factory::XmrEthRows();
    ASSERT_TRUE(DeadlineFaults(rows).empty());
    const auto spoilt = [&rows](const char* name, const StateDeadline& deadline) {
        std::vector<StateRow> changed = rows;
        for (StateRow& row : changed) {
            if (std::string(row.name) == name) {
                row.deadline = deadline;
            }
        }
        return DeadlineFaults(changed);
    };
    const std::string verify = "xmr-fund-verify";
    EXPECT_EQ(spoilt("xmr-fund-verify", StateDeadline{}),
              std::vector<std::string>{verify + " says nothing of what ends its wait"});
    EXPECT_EQ(spoilt("xmr-fund-verify", StateDeadline::FundingWindow("the funding window", "xxx-refund-send")),
              std::vector<std::string>{verify + " goes past its deadline to a state it may not move to"});
    EXPECT_EQ(spoilt("xmr-fund-verify", StateDeadline::FundingWindow("", "xmr-end")),
              std::vector<std::string>{verify + " names no deadline"});
    EXPECT_EQ(spoilt("xmr-refund-wait", StateDeadline::NoWait()),
              std::vector<std::string>{"xmr-refund-wait is named as a wait but names no deadline"});
}

}  // namespace
}  // namespace velkor::test
