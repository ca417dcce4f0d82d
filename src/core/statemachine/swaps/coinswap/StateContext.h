#pragma once

#include "core/statemachine/IStateContext.h"

#include <memory>
#include <string>

namespace velkor::core::statemachine {
class IStateMachine;
}

namespace velkor::core::statemachine::swaps::coinswap {

// The one context ("common") of a machine: the shared swap context, the machine (observed, as the
// machine owns this object) and the helper.
class StateContext : public IStateContext {
public:
    StateContext(std::string name, std::shared_ptr<IContext> context,
                 const std::shared_ptr<IStateMachine>& machine, std::shared_ptr<IStateContextHelper> helper);

    const std::string& GetName() const override { return name_; }
    IContext* GetContext() const override { return context_.get(); }
    IStateMachine* GetStateMachine() const override;
    IStateContextHelper* GetStateContextHelper() const override { return helper_.get(); }

private:
    std::string name_;
    std::shared_ptr<IContext> context_;
    std::weak_ptr<IStateMachine> machine_;
    std::shared_ptr<IStateContextHelper> helper_;
};

std::shared_ptr<IStateContext> MakeStateContext(const char* name, const std::shared_ptr<IContext>& context,
                                                const std::shared_ptr<IStateMachine>& machine,
                                                const std::shared_ptr<IStateContextHelper>& helper);

}  // namespace velkor::core::statemachine::swaps::coinswap
