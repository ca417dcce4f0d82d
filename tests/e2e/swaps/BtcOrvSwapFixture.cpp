#include "BtcOrvSwapFixture.h"

#include "core/swaps/coinswap/SwapClock.h"

namespace velkor::test {

void BtcOrvSwapFixture::SetUp() {
    try {
        chains_ = std::make_unique<SwapChains>();
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    core::swaps::coinswap::SwapTimings timings;
    timings.resend_interval_ms = 2'000;
    // The handlers' pauses between two looks at a chain shrink with the lock times.
    timings.retry_pace_percent = 5;
    core::swaps::coinswap::SwapClock::SetTimings(timings);
}

void BtcOrvSwapFixture::TearDown() {
    if (chains_) {
        chains_->StopMining();
    }
    core::swaps::coinswap::SwapClock::SetTimings({});
}

}  // namespace velkor::test
