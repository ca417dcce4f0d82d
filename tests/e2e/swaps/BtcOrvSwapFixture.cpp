/*
 * Builds the ground a BTC/ORV swap case runs on and reads back what came of it. SetUp makes the
 * chains and shortens the engine's process-wide timings, and TearDown puts those back. In between,
 * OpenWallets has to come before StartTrade, which uses both wallets, and WaitSwap and Print then
 * follow the trade through the record each node stores. The free functions pull strings out of
 * such records and work out fees from the chain.
 */
#include "BtcOrvSwapFixture.h"

#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "support/SwapTestNode.h"

#include <cstdio>

namespace velkor::test {

using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;

std::string SectionValue(const nlohmann::json& part, const std::string& section, const std::string& key) {
    // The checks run left to right, so each index is reached only once its key is known to exist;
    // indexing a const json by a missing key is undefined.
    if (!part.is_object() || !part.contains(section) || !part[section].contains(key) || !part[section][key].is_string()) {
        return std::string();
    }
    return part[section][key].get<std::string>();
}

std::string ChainValue(const CoinSwap& swap, const std::string& section, const std::string& key) {
    return SectionValue(swap.GetBlockchainState().data, section, key);
}

// Inputs name only the output they spend, so its value comes from the earlier transaction. One
// input of 5,000,000 with outputs of 1,000,000 and 3,999,000 gives a fee of 1,000.
int64_t PaidFee(SwapChains& chains, CoinType coin, const SwapChains::Tx& tx) {
    int64_t fee = 0;
    for (const auto& [txid, vout] : tx.inputs) {
        fee += chains.Transaction(coin, txid).outputs.at(static_cast<size_t>(vout)).value;
    }
    for (const auto& output : tx.outputs) {
        fee -= output.value;
    }
    return fee;
}

void BtcOrvSwapFixture::SetUp() {
    try {
        chains_ = std::make_unique<SwapChains>();
    } catch (const std::exception& error) {
        // FAIL returns from SetUp, so the timings stay untouched and chains_ stays null, which
        // TearDown checks for.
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

int64_t BtcOrvSwapFixture::StartAmount(CoinType coin) {
    return coin == CoinType::Bitcoin ? kStartBtc : kStartOrv;
}

int64_t BtcOrvSwapFixture::Amount(CoinType coin) {
    return coin == CoinType::Bitcoin ? kBtcAmount : kOrvAmount;
}

void BtcOrvSwapFixture::OpenWallets(SwapRelay makerRelay, SwapRelay takerRelay, const nlohmann::json& settings,
                                    int firstWord, bool makerSellsBtc) {
    maker_ = std::make_unique<BtcOrvSwapNode>(std::move(makerRelay), firstWord, chains_->Endpoints(), settings);
    taker_ = std::make_unique<BtcOrvSwapNode>(std::move(takerRelay), firstWord + 1, chains_->Endpoints(), settings);
    maker_->Start();
    taker_->Start();
    // A failed ASSERT leaves only this function; a caller that must stop as well needs
    // ASSERT_NO_FATAL_FAILURE around the call.
    ASSERT_TRUE(maker_->WaitConnected(60000));
    ASSERT_TRUE(taker_->WaitConnected(60000));
    const CoinType makerCoin = makerSellsBtc ? CoinType::Bitcoin : CoinType::Orvelle;
    const CoinType takerCoin = makerSellsBtc ? CoinType::Orvelle : CoinType::Bitcoin;
    chains_->Pay(makerCoin, maker_->ReceiveAddress(makerCoin), StartAmount(makerCoin));
    chains_->Pay(takerCoin, taker_->ReceiveAddress(takerCoin), StartAmount(takerCoin));
    // The match is exact, so the wallet must hold nothing of this coin beforehand.
    ASSERT_TRUE(WaitForCondition([&] { return maker_->Balance(makerCoin) == StartAmount(makerCoin); },
                                 std::chrono::seconds(60)));
    ASSERT_TRUE(WaitForCondition([&] { return taker_->Balance(takerCoin) == StartAmount(takerCoin); },
                                 std::chrono::seconds(60)));
}

void BtcOrvSwapFixture::OpenWallets(const nlohmann::json& settings, int firstWord, bool makerSellsBtc) {
    OpenWallets(SwapRelay::Loopback(network_, "maker-node"), SwapRelay::Loopback(network_, "taker-node"), settings,
                firstWord, makerSellsBtc);
}

// makerSellsBtc must match the value given to OpenWallets, or each side holds the coin the other
// should lock.
void BtcOrvSwapFixture::StartTrade(const std::string& id, bool makerSellsBtc) {
    chains_->StartMining(1000);
    const auto trade = MakeBtcOrvTrade(id, *maker_, *taker_, kBtcAmount, kOrvAmount, makerSellsBtc);
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
}

bool BtcOrvSwapFixture::WaitSwap(BtcOrvSwapNode& node, const std::string& id,
                                 const std::function<bool(const CoinSwap&)>& condition, std::chrono::seconds limit) {
    return WaitForCondition(
        [&] {
            // Read afresh on every poll; a swap not stored yet counts as unmet, and the condition
            // never sees an empty record.
            const auto swap = node.StoredSwap(id);
            return swap && condition(*swap);
        },
        limit);
}

void BtcOrvSwapFixture::Print(BtcOrvSwapNode& node, const std::string& id) {
    const auto swap = node.StoredSwap(id);
    // The temporary strings behind these c_str() pointers live until the printf call ends.
    std::printf("[ %s ] %s\n%s", node.GetAddress().c_str(),
                swap ? ("state " + SavedState(*swap)).c_str() : "no stored swap",
                swap ? DescribeSwap(*swap).c_str() : "");
}

}  // namespace velkor::test
