#pragma once

#include <chrono>
#include <cstdint>

namespace velkor::orderservice_distributed {

// 100 ns units, the unit of order times and of the refresh period.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// The system clock in 100 ns units since 1 January 1970 UTC.
inline int64_t NowTicks() {
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace velkor::orderservice_distributed
