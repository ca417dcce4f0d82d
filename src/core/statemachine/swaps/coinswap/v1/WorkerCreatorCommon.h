#pragma once

#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The states that open and close the main machine of every pair: "start", "end",
// "set-swap-info" and "utc-time-check"; and the status-text moves every creator forwards to.
class WorkerCreatorCommon : public WorkerCreator {
public:
    virtual Handler Start() const;
    virtual Handler End() const;
    virtual Handler SetSwapInfo() const;
    virtual Handler UtcTimeCheck() const;
    bool SetPrevState(IState& state, const std::string& name,
                      const std::optional<std::string>& status = std::nullopt) const override;
    bool SetNextState(IState& state, const std::string& name,
                      const std::optional<std::string>& status = std::nullopt) const override;

private:
    void StoreStatus(IState& state, const std::optional<std::string>& status) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
