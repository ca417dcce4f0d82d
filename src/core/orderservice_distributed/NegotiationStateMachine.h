#pragma once

#include "app/utils/Log.h"
#include "core/orderservice_distributed/NegotiationState.h"

#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace velkor::orderservice_distributed {

// A state machine given by its transition table: one row per (state, event) it handles, with the
// action to run and the state it leads to. Pairs not in the table are ignored. An event posted
// from inside an action is queued and handled once the current transition is complete; an action
// that throws leaves the machine in its source state, and the queue is still drained.
template <typename Event>
class NegotiationStateMachine {
public:
    struct Row {
        NegotiationState from;
        Event event;
        NegotiationState to;
        std::function<void()> action;
    };

    // `name` prefixes the trace line of an action that throws.
    NegotiationStateMachine(std::string name, std::vector<Row> table) : name_(std::move(name)), table_(std::move(table)) {}

    NegotiationState State() const { return state_; }

    // Handles the event now, or after the running transition when called from an action.
    void Process(Event event) {
        queue_.push_back(event);
        if (processing_) {
            return;
        }
        processing_ = true;
        while (!queue_.empty()) {
            const Event next = queue_.front();
            queue_.pop_front();
            Handle(next);
        }
        processing_ = false;
    }

private:
    void Handle(Event event) {
        for (const Row& row : table_) {
            if (row.from != state_ || row.event != event) {
                continue;
            }
            try {
                if (row.action) {
                    row.action();
                }
            } catch (const std::exception& e) {
                VLOG_WARN(log::OrderService) << name_ << ": exception caught: " << e.what();
                return;
            }
            state_ = row.to;
            return;
        }
    }

    std::string name_;
    std::vector<Row> table_;
    NegotiationState state_ = NegotiationState::Initial;
    std::deque<Event> queue_;
    bool processing_ = false;
};

}  // namespace velkor::orderservice_distributed
