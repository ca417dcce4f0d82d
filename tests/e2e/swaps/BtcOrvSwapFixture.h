#pragma once

// The set-up the BTC<->ORV swap cases share: chains of the case's own, the swap engine's pauses
// shrunk with the short lock times, the two wallets paid what they lock, and the waits and reads
// of their stored swaps.

#include "BtcOrvSwapNode.h"
#include "SwapChains.h"

#include "core/coins/CoinEnums.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "support/LoopbackNetwork.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velkor::test {

constexpr int64_t kBtcAmount = 1'000'000;
constexpr int64_t kOrvAmount = 50'000'000;
constexpr int64_t kStartBtc = 5'000'000;
constexpr int64_t kStartOrv = 200'000'000;
// Alice's lock 200 s, Bob's 50 s; Bob funds while 100 s of Alice's lock remain, Alice redeems
// while 20 s of Bob's remain.
inline const nlohmann::json kSettings = ShortSwapSettings(200, 50, 100, 20);

// The string a part of a swap record holds under `section` and `key`; empty when there is none.
std::string SectionValue(const nlohmann::json& part, const std::string& section, const std::string& key);
// The same in the swap's chain record.
std::string ChainValue(const core::swaps::coinswap::CoinSwap& swap, const std::string& section,
                       const std::string& key);

// The fee a transaction paid: what its inputs spent less what its outputs pay.
int64_t PaidFee(SwapChains& chains, core::coins::CoinType coin, const SwapChains::Tx& tx);

// Every case starts chains of its own: the cases open wallets of the same phrases, so on shared
// chains a binary run whole would find each case's wallets holding what the earlier cases left.
class BtcOrvSwapFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // What a wallet starts with of the coin, and what the trade moves of it.
    static int64_t StartAmount(core::coins::CoinType coin);
    static int64_t Amount(core::coins::CoinType coin);

    // Both wallets, of the phrases `firstWord` and the next, started on their relays and paid what
    // each locks: the maker its start amount of the coin it sells (BTC when `makerSellsBtc`), the
    // taker of the other coin.
    void OpenWallets(SwapRelay makerRelay, SwapRelay takerRelay, const nlohmann::json& settings, int firstWord,
                     bool makerSellsBtc = true);
    // The same over the relay stand-in.
    void OpenWallets(const nlohmann::json& settings, int firstWord, bool makerSellsBtc = true);
    // Mines a block every second and starts the trade between the open wallets.
    void StartTrade(const std::string& id, bool makerSellsBtc = true);

    // Waits until the node's stored swap meets the condition.
    static bool WaitSwap(BtcOrvSwapNode& node, const std::string& id,
                         const std::function<bool(const core::swaps::coinswap::CoinSwap&)>& condition,
                         std::chrono::seconds limit);
    // Prints the node's stored swap as the user would follow it.
    static void Print(BtcOrvSwapNode& node, const std::string& id);

    // Declared first, so it goes after the wallets that use it.
    std::unique_ptr<SwapChains> chains_;
    LoopbackNetwork network_;
    std::unique_ptr<BtcOrvSwapNode> maker_;
    std::unique_ptr<BtcOrvSwapNode> taker_;
};

}  // namespace velkor::test
