#include "core/swaps/coinswap/SwapClock.h"

#include <chrono>
#include <mutex>

namespace velkor::core::swaps::coinswap {

namespace {

std::mutex& ClockMutex() {
    static std::mutex mutex;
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
    std::function<int64_t()> clock;
    {
        std::lock_guard lock(ClockMutex());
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
    std::lock_guard lock(ClockMutex());
    InstalledClock() = std::move(clock);
}

SwapTimings SwapClock::GetTimings() {
    std::lock_guard lock(ClockMutex());
    return InstalledTimings();
}

void SwapClock::SetTimings(const SwapTimings& timings) {
    std::lock_guard lock(ClockMutex());
    InstalledTimings() = timings;
}

}  // namespace velkor::core::swaps::coinswap
