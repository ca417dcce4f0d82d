#pragma once

#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The handlers of the sub machine in which both sides of a swap compare their clocks.
class WorkerCreatorUtcTimeCheck : public WorkerCreator {
public:
    virtual Handler Start() const;
    virtual Handler SendTimestamp() const;
    virtual Handler WaitTimestamp() const;
    virtual Handler Verify() const;
    virtual Handler Success() const;
    virtual Handler Failed() const;
    virtual Handler Timeout() const;
    // True once the peer's time can no longer arrive in time: the wait, counted from the swap's
    // start, has passed. False without a start time.
    virtual bool IsTimeoutExpired(IState& state) const;
    // Logs the failure text, saves, signals, then moves.
    virtual bool LogAndSetNextState(IState& state, const std::string& text, const std::string& next) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
