/*
 * Ties the shared swap context and the helper to one machine, so a handler can reach them through
 * its state. The machine is held weakly, because it owns this object and a strong pointer would
 * keep both alive.
 */
#include "core/statemachine/swaps/coinswap/StateContext.h"

#include "core/statemachine/IContext.h"
#include "core/statemachine/IStateContextHelper.h"
#include "core/statemachine/IStateMachine.h"

namespace velkor::core::statemachine::swaps::coinswap {

StateContext::StateContext(std::string name, std::shared_ptr<IContext> context,
                           const std::shared_ptr<IStateMachine>& machine,
                           std::shared_ptr<IStateContextHelper> helper)
    : name_(std::move(name)), context_(std::move(context)), machine_(machine), helper_(std::move(helper)) {}

// Null once the machine is gone. The pointer does not extend the machine's life, so it is for use
// during a call, not for keeping.
IStateMachine* StateContext::GetStateMachine() const {
    return machine_.lock().get();
}

std::shared_ptr<IStateContext> MakeStateContext(const char* name, const std::shared_ptr<IContext>& context,
                                                const std::shared_ptr<IStateMachine>& machine,
                                                const std::shared_ptr<IStateContextHelper>& helper) {
    return std::make_shared<StateContext>(name, context, machine, helper);
}

}  // namespace velkor::core::statemachine::swaps::coinswap
