#pragma once

// The one clock and the time rules of the swap engine. Every time-out, resend and lock-time rule
// reads the time through NowMs and its duration from the timings, so tests can run a swap in
// simulated time and a configuration can change a rule without touching the code.

#include <cstdint>
#include <functional>

namespace velkor::config {
struct SwapTimings;
}

namespace velkor::core::swaps::coinswap {

struct SwapTimings {
    // An unacknowledged peer message is sent again after this long.
    int64_t resend_interval_ms = 30'000;
    // A queued peer message older (or younger) than this is dropped.
    int64_t message_lifetime_ms = 86'400'000;
    // The peer's clock time must arrive this long after the swap's start.
    int64_t utc_check_timeout_ms = 18'000'000;
    // The largest difference between the two sides' clocks that lets a swap go on.
    int64_t utc_max_difference_ms = 300'000;
    // The setup of a swap (balance checks, data exchange) must end this long after its start.
    int64_t start_timeout_ms = 86'400'000;
    // Real pauses: between two steps of a swap worker, and between two processor cycles.
    int64_t worker_step_ms = 1'000;
    int64_t processor_cycle_ms = 250;
    // The share, in percent, of each handler's pause between two tries (polling a chain,
    // broadcasting again) that is kept: swaps on local chains with lock times of seconds must not
    // wait half a minute between two looks at a block.
    int64_t retry_pace_percent = 100;
};

class SwapClock {
public:
    // Milliseconds since the Unix epoch by the installed clock (the system clock by default).
    static int64_t NowMs();
    // How far apart two times in milliseconds are, in either direction: a clock set back must not
    // make a time-out wait for ever.
    static uint64_t MsApart(int64_t a, int64_t b) {
        return a >= b ? uint64_t(a) - uint64_t(b) : uint64_t(b) - uint64_t(a);
    }
    // Installs a clock; an empty function restores the system clock.
    static void SetClock(std::function<int64_t()> clock);
    static SwapTimings GetTimings();
    static void SetTimings(const SwapTimings& timings);
    // Takes the protocol durations from a wallet's settings; the loops' pauses stay as they are.
    static void ApplySettings(const velkor::config::SwapTimings& settings);
};

}  // namespace velkor::core::swaps::coinswap
