#pragma once

// The program's own swap machines with every top-level handler call timed, for the swap
// benchmarks: the time between two calls of a machine is put down to what it was waiting for in
// the state it stayed in: blocks (confirmations), the peer (its messages) or the handlers' own
// pauses between tries.

#include "core/statemachine/IFactory.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace velkor::bench {

// Where one side's time went, in seconds.
struct SwapTimeSplit {
    double work = 0;
    double blocks = 0;
    double peer = 0;
    double pauses = 0;
    int calls = 0;
    std::map<std::string, double> idle;  // waits by the state waited in
    std::map<std::string, double> busy;  // handler time by state

    // Adds the sums (not the per-state maps) of `one`.
    void Add(const SwapTimeSplit& one);
    // Prints the waits and the handler time (of 0.05 s or more) by state, indented.
    void PrintStates(const char* side) const;
};

// Counters of the shares of each side's accounted time (its work plus the waits between its
// handler calls): "alice_work_%", "alice_blocks_%", ... "bob_pauses_%".
void AddShareCounters(benchmark::State& state, const SwapTimeSplit& alice, const SwapTimeSplit& bob);

class TimedSwapFactory : public core::statemachine::IFactory {
public:
    // `split` is written under `mutex`; `blockWanted` (may be empty) runs after each call of a
    // handler of a state that waits for confirmations, or that moved into one.
    TimedSwapFactory(std::mutex& mutex, SwapTimeSplit& split, std::function<void()> blockWanted = {});

    std::shared_ptr<core::statemachine::IStateMachine> CreateStateMachine(
        const std::string& key, const std::string& name,
        const std::shared_ptr<core::statemachine::IContext>& context) override;

private:
    std::mutex& mutex_;
    SwapTimeSplit& split_;
    std::function<void()> block_wanted_;
};

}  // namespace velkor::bench
