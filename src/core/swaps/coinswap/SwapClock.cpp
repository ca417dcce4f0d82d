/*
 * Holds one process-wide clock and one set of swap timings behind a single mutex. Readers get
 * copies, so a later change reaches them only when they ask again.
 */
#include "core/swaps/coinswap/SwapClock.h"

#include "app/config/SwapTimings.h"
#include "app/utils/ThreadSafety.h"

#include <chrono>
#include <mutex>

namespace velkor::core::swaps::coinswap {

namespace {

utils::Mutex& ClockMutex() {
    static utils::Mutex mutex;
    return mutex;
}

std::function<int64_t()>& InstalledClock() {
    static std::function<int64_t()> clock;
    return clock;
}

SwapTimings& InstalledTimings() {
    static SwapTimings timings;
    return timings;
}

}  // namespace

int64_t SwapClock::NowMs() {
    // The installed function is copied under the lock and called after it is given back, so a slow
    // clock holds up no other caller and one that itself uses SwapClock does not meet its own
    // lock.
    std::function<int64_t()> clock;
    {
        utils::LockGuard lock(ClockMutex());
        clock = InstalledClock();
    }
    if (clock) {
        return clock();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SwapClock::SetClock(std::function<int64_t()> clock) {
    utils::LockGuard lock(ClockMutex());
    InstalledClock() = std::move(clock);
}

SwapTimings SwapClock::GetTimings() {
    utils::LockGuard lock(ClockMutex());
    return InstalledTimings();
}

void SwapClock::SetTimings(const SwapTimings& timings) {
    utils::LockGuard lock(ClockMutex());
    InstalledTimings() = timings;
}

void SwapClock::ApplySettings(const velkor::config::SwapTimings& settings) {
    utils::LockGuard lock(ClockMutex());
    // Five fields are overwritten in place under one lock. The worker step, the processor cycle
    // and the retry percentage keep what SetTimings or the defaults gave them.
    SwapTimings& timings = InstalledTimings();
    timings.resend_interval_ms = settings.resend_interval_ms;
    timings.message_lifetime_ms = settings.message_lifetime_ms;
    timings.utc_check_timeout_ms = settings.utc_check_timeout_ms;
    timings.utc_max_difference_ms = settings.utc_max_difference_ms;
    timings.start_timeout_ms = settings.start_timeout_ms;
}

}  // namespace velkor::core::swaps::coinswap
