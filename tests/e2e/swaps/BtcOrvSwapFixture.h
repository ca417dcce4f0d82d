#pragma once

// The set-up the BTC<->ORV swap cases share: chains of the case's own, the swap engine's pauses
// shrunk with the short lock times, and the two wallets' relay stand-in.

#include "BtcOrvSwapNode.h"
#include "SwapChains.h"

#include "support/LoopbackNetwork.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

namespace velkor::test {

constexpr int64_t kBtcAmount = 1'000'000;
constexpr int64_t kOrvAmount = 50'000'000;
constexpr int64_t kStartBtc = 5'000'000;
constexpr int64_t kStartOrv = 200'000'000;
// Alice's lock 200 s, Bob's 50 s; Bob funds while 100 s of Alice's lock remain, Alice redeems
// while 20 s of Bob's remain.
inline const nlohmann::json kSettings = ShortSwapSettings(200, 50, 100, 20);

// Every case starts chains of its own: the cases open wallets of the same phrases, so on shared
// chains a binary run whole would find each case's wallets holding what the earlier cases left.
class BtcOrvSwapFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Declared first, so it goes after the wallets that use it.
    std::unique_ptr<SwapChains> chains_;
    LoopbackNetwork network_;
    std::unique_ptr<BtcOrvSwapNode> maker_;
    std::unique_ptr<BtcOrvSwapNode> taker_;
};

}  // namespace velkor::test
