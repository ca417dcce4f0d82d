/*
 * Turns a table of state rows into a linked state machine, in passes that each rely on the states
 * added by the first.
 */
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"

#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

bool BuildStates(const std::shared_ptr<IStateMachine>& machine, const std::shared_ptr<IStateContext>& common,
                 const std::vector<StateRow>& rows, const std::vector<const char*>& restoreStates) {
    for (const StateRow& row : rows) {
        if (!machine->AddState(MakeState(row.name, machine, common, row.handler))) {
            return false;
        }
    }
    // Linking needs its own pass because a row may name a state of a later row: kSetupSwap leads
    // to kSwapKeysGenerate, which SetupRows lists three rows further down.
    for (const StateRow& row : rows) {
        const std::shared_ptr<IState> from = machine->GetState(row.name);
        for (const char* next : row.next) {
            const std::shared_ptr<IState> to = machine->GetState(next);
            if (!to || !from->AddNextState(to)) {
                return false;
            }
        }
    }
    // The machine's states include the restore states themselves, so each of these also gets a
    // move to itself.
    for (const auto& [name, state] : machine->GetStates()) {
        for (const char* restore : restoreStates) {
            const std::shared_ptr<IState> from = machine->GetState(restore);
            if (!from || !from->AddNextState(state)) {
                return false;
            }
        }
    }
    const std::shared_ptr<IState> start = machine->GetState(states::kStart);
    return start && machine->SetCurrentState(start);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
