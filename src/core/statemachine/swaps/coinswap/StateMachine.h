#pragma once

#include "core/statemachine/IStateMachine.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace velkor::core::statemachine::swaps::coinswap {

// The machine of one swap (or of one of its sub checks). Its tables and current state belong to
// the thread that steps it; only the transition lock is atomic.
class StateMachine : public IStateMachine, public std::enable_shared_from_this<StateMachine> {
public:
    using StateChangedCallback = std::function<void(const IState&)>;

    explicit StateMachine(std::string name);
    // Empties the states' transition tables: states name each other (a restore state names every
    // state, itself included), and those cycles would otherwise keep every state alive for ever.
    ~StateMachine() override;

    const std::string& GetName() const override { return name_; }
    bool AddState(const std::shared_ptr<IState>& state) override;
    bool AddContext(const std::shared_ptr<IStateContext>& context) override;
    StateTable& GetStates() override { return states_; }
    ContextTable& GetContexts() override { return contexts_; }
    std::shared_ptr<IState> GetState(const std::string& name) const override;
    std::shared_ptr<IStateContext> GetContext(const std::string& name) const override;
    bool SetCurrentState(const std::shared_ptr<IState>& state) override;
    const std::shared_ptr<IState>& GetCurrentState() const override { return current_; }
    bool IsLocked() const override { return locked_.load(); }
    void SetLocked(bool locked) override { locked_.exchange(locked); }
    bool Process() override;

    // Called with the new current state after every successful move, on the moving thread.
    void SetStateChangedCallback(StateChangedCallback callback) { callback_ = std::move(callback); }

private:
    std::string name_;
    std::atomic<bool> locked_{false};
    StateTable states_;
    ContextTable contexts_;
    std::shared_ptr<IState> current_;
    StateChangedCallback callback_;
};

}  // namespace velkor::core::statemachine::swaps::coinswap
