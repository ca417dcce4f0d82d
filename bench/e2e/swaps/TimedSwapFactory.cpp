/*
 * Wraps the state handlers of a top-level swap machine in timing closures and turns the measured
 * seconds into shares for the benchmark's counters. A call's own duration is work; the gap before
 * it goes to blocks, peer or pauses, chosen by the state in which the previous call stayed. The
 * wrappers of one machine share the end of that last staying call and write to the caller's split
 * under the caller's mutex. Printing and share counting take no lock, so they belong after the
 * handlers have stopped or under that mutex.
 */
#include "TimedSwapFactory.h"

#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>

namespace velkor::bench {

namespace {

using Clock = std::chrono::steady_clock;
namespace sm = core::statemachine;

// States whose handler waits for a transaction's confirmations, and states that wait for a peer
// message; every other state that stays waits out a pause of its own handler.
// The "btc-" states are those of the side of a BTC-like/Ethereum swap that gives the BTC-like coin.
const std::set<std::string> kBlockStates = {
    "xxx-deploy-wait-confirm", "xxx-fund-wait-confirm",   "xxx-fund-verify", "xxx-redeem-wait-confirm",
    "xxx-refund-wait-confirm", "xxx-redeem-scan",         "btc-fund-wait-confirm", "btc-fund-verify",
    "btc-redeem-wait-confirm", "btc-refund-wait-confirm", "btc-redeem-scan",
    // Monero/Ethereum: the contract calls, the Monero lock and the sweep.
    "xxx-fund-create-wait-confirm", "xxx-set-ready-wait-confirm", "xmr-fund-wait-confirm", "xmr-set-ready-verify",
    "xmr-redeem-wait-confirm"};
// A name found in neither set counts as a pause with no error, so a state renamed in the machines
// has to be renamed here too.
const std::set<std::string> kPeerStates = {"communication-data-wait-request", "communication-data-wait-response",
                                           "communication-data-wait-accept",  "communication-data-wait-approve",
                                           "xxx-fund-wait",                   "xxx-fund-wait-verify",
                                           "xxx-redeem-wait",                 "btc-fund-wait",
                                           "btc-fund-wait-verify",            "btc-redeem-wait",
                                           "xmr-fund-wait",                   "xmr-fund-wait-verify",
                                           "xmr-set-ready-scan",              "xmr-set-ready-wait"};

}  // namespace

// A total built this way has empty maps unless its own handlers filled them, so PrintStates is for
// the single splits.
void SwapTimeSplit::Add(const SwapTimeSplit& one) {
    work += one.work;
    blocks += one.blocks;
    peer += one.peer;
    pauses += one.pauses;
    calls += one.calls;
}

void SwapTimeSplit::PrintStates(const char* side) const {
    std::printf("  %s waited in:", side);
    for (const auto& [name, seconds] : idle) {
        std::printf(" %s %.2f;", name.c_str(), seconds);
    }
    std::printf("\n  %s worked in:", side);
    for (const auto& [name, seconds] : busy) {
        if (seconds >= 0.05) {
            std::printf(" %s %.2f;", name.c_str(), seconds);
        }
    }
    std::printf("\n");
}

void AddShareCounters(benchmark::State& state, const SwapTimeSplit& alice, const SwapTimeSplit& bob) {
    // The pairs hold references, so the per-state maps are not copied.
    for (const auto& [side, split] : {std::pair<const char*, const SwapTimeSplit&>{"alice", alice}, {"bob", bob}}) {
        const double total = split.work + split.blocks + split.peer + split.pauses;
        // Avoids a division by zero; a side with no recorded time gets no counters at all.
        if (total <= 0) {
            continue;
        }
        // With 2 s of work, 5 s of blocks, 2 s of peer and 1 s of pauses the shares are 20, 50, 20
        // and 10.
        state.counters[std::string(side) + "_work_%"] = 100 * split.work / total;
        state.counters[std::string(side) + "_blocks_%"] = 100 * split.blocks / total;
        state.counters[std::string(side) + "_peer_%"] = 100 * split.peer / total;
        state.counters[std::string(side) + "_pauses_%"] = 100 * split.pauses / total;
    }
}

// The mutex and the split are kept by reference and must outlive the machines made here, not just
// the factory.
TimedSwapFactory::TimedSwapFactory(std::mutex& mutex, SwapTimeSplit& split, std::function<void()> blockWanted)
    : mutex_(mutex), split_(split), block_wanted_(std::move(blockWanted)) {}

std::shared_ptr<sm::IStateMachine> TimedSwapFactory::CreateStateMachine(const std::string& key,
                                                                        const std::string& name,
                                                                        const std::shared_ptr<sm::IContext>& context) {
    auto machine = sm::swaps::coinswap::v1::Factory().CreateStateMachine(key, name, context);
    if (!machine || key != "coin-swap-sm") {
        return machine;  // sub machines run inside a timed handler
    }
    // One slot per machine, shared by its handlers, so a gap can start in one handler's call and
    // be closed by another's, but never spans two machines.
    auto last = std::make_shared<std::optional<std::pair<Clock::time_point, std::string>>>();
    for (auto& [stateName, state] : machine->GetStates()) {
        // A copy, taken before the handler is replaced, so that the wrapper calls the original and
        // not itself.
        sm::IState::Handler inner = state->GetHandler();
        // The factory goes once the machine is made: the handlers keep what they use.
        state->GetHandler() = [blockWanted = block_wanted_, &mutex = mutex_, &split = split_, inner, last,
                               stateName = stateName](sm::IState& s) {
            // Both clock readings are taken outside the lock: waiting for the mutex is not counted
            // as work, and one machine's handler does not hold up another's. If the handler
            // throws, nothing is recorded for the call.
            const auto start = Clock::now();
            const bool moved = inner(s);
            const auto end = Clock::now();
            std::lock_guard lock(mutex);
            // Empty on the first call and after a call that moved, so those gaps are not counted
            // anywhere.
            if (*last) {
                // Between the end of a call that stayed and this one, the machine waited.
                const double idle = std::chrono::duration<double>(start - (*last)->first).count();
                const std::string& waited = (*last)->second;
                // A call that stayed in "btc-fund-verify" until 10.0 s, followed by one starting
                // at 12.5 s, adds 2.5 s here and to blocks.
                split.idle[waited] += idle;
                (kBlockStates.count(waited) ? split.blocks : kPeerStates.count(waited) ? split.peer : split.pauses) +=
                    idle;
            }
            split.work += std::chrono::duration<double>(end - start).count();
            split.busy[stateName] += std::chrono::duration<double>(end - start).count();
            ++split.calls;
            *last = moved ? std::nullopt : std::make_optional(std::make_pair(end, stateName));
            const auto& current = s.GetStateMachine()->GetCurrentState();
            if (blockWanted && (kBlockStates.count(stateName) || (current && kBlockStates.count(current->GetName())))) {
                // Runs with the mutex still held, so the callback must not lock it again.
                blockWanted();
            }
            return moved;
        };
    }
    return machine;
}

}  // namespace velkor::bench
