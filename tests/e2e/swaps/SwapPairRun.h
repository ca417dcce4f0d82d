#pragma once

// What the in-process swap runs of every pair do with their two wallets: shorten the swap engine's
// pauses, start the wallets, wait for both swap machines to end and print both records, and read a
// record's chain facts. `Node` is a swap-run wallet of the e2e harness (Start, WaitConnected,
// StoredSwap, GetAddress).

#include "BtcOrvSwapNode.h"

#include "app/wallet/Wallet.h"
#include "core/database/IVelkorDatabase.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "support/SwapTestNode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velkor::test {

// Resends every 2 s and the handlers' pauses between two looks at a chain cut to
// `retryPacePercent` of theirs, as the runs' short lock times need; SwapClock::SetTimings({}) puts
// the engine's own back.
inline void ShortenSwapPauses(int retryPacePercent) {
    core::swaps::coinswap::SwapTimings timings;
    timings.resend_interval_ms = 2'000;
    timings.retry_pace_percent = retryPacePercent;
    core::swaps::coinswap::SwapClock::SetTimings(timings);
}

// The text a record part holds under `section` and `key`; empty when there is none or it is not a
// text.
inline std::string SectionText(const nlohmann::json& data, const std::string& section, const std::string& key) {
    if (!data.is_object() || !data.contains(section) || !data[section].is_object() || !data[section].contains(key) ||
        !data[section][key].is_string()) {
        return {};
    }
    return data[section][key].get<std::string>();
}

// The same of the swap's chain record.
inline std::string ChainText(const core::swaps::coinswap::CoinSwap& swap, const std::string& section,
                             const std::string& key) {
    return SectionText(swap.GetBlockchainState().data, section, key);
}

// The same of the swap's communication record (what the peers told each other, and Alice's secret).
inline std::string TalkText(const core::swaps::coinswap::CoinSwap& swap, const std::string& section,
                            const std::string& key) {
    return SectionText(swap.GetCommunication().data, section, key);
}

// Starts both wallets once `beforeStart` (may be empty) has run, and waits for each relay to
// report its connection. On nodes of the real relay a wallet takes live messages only from then
// on, after the replay of the relay's history has been fetched (which may wait some seconds for a
// store peer): a match request sent to it before then comes only with that replay, after the asker
// has given up on its answer. The stand-in reports it at once. Call it under
// ASSERT_NO_FATAL_FAILURE.
template <typename Node>
void StartBoth(Node& maker, Node& taker, const std::function<void()>& beforeStart = {}) {
    if (beforeStart) {
        beforeStart();
    }
    maker.Start();
    taker.Start();
    ASSERT_TRUE(maker.WaitConnected(60000));
    ASSERT_TRUE(taker.WaitConnected(60000));
}

// The frame of the cases of two in-process wallets of one pair: the chains the case starts (a
// failure to start them fails the case), the swap engine's short pauses, and both wallets closed
// before the chains stop and the engine's own timings come back.
template <typename Node>
class SwapPairCase : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            StartChains();
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        ShortenSwapPauses(5);
    }
    void TearDown() override {
        maker_.reset();
        taker_.reset();
        core::swaps::coinswap::SwapClock::SetTimings({});
    }

    // Starts the case's chains and whatever else stands in for the outside world; throws
    // std::runtime_error on failure.
    virtual void StartChains() = 0;

    std::unique_ptr<Node> maker_;
    std::unique_ptr<Node> taker_;
};

// Prints the node's stored swap `id` as the user would follow it: its state and its steps.
template <typename Node>
void PrintStoredSwap(Node& node, const std::string& id) {
    const auto swap = node.StoredSwap(id);
    std::printf("[ %s ] %s\n%s", node.GetAddress().c_str(), swap ? ("state " + SavedState(*swap)).c_str() : "no stored swap",
                swap ? DescribeSwap(*swap).c_str() : "");
}

// How a case waits: until the condition holds or the limit has passed; whether it held.
using SwapWait = std::function<bool(const std::function<bool()>&, std::chrono::seconds)>;

// Waits up to `limit` (through `wait`, e.g. one that mines meanwhile) until both wallets' machines
// of swap `id` have ended, so that no finished side waits for a message the other no longer
// takes; prints both records; whether both ended.
template <typename Node>
bool RunBothToEnd(Node& maker, Node& taker, const std::string& id, std::chrono::seconds limit,
                  const SwapWait& wait = {}) {
    // The taker's record is read only once the maker's machine has ended, and the maker's no more
    // after that: an ended machine stays ended, and every read decrypts and parses a whole record.
    bool makerEnded = false;
    const auto ended = [&] {
        if (!makerEnded) {
            const auto a = maker.StoredSwap(id);
            makerEnded = a && a->IsStateMachineFinished();
            if (!makerEnded) {
                return false;
            }
        }
        const auto b = taker.StoredSwap(id);
        return b && b->IsStateMachineFinished();
    };
    const bool finished = wait ? wait(ended, limit) : WaitForLastingCondition(ended, limit);
    PrintStoredSwap(maker, id);
    PrintStoredSwap(taker, id);
    return finished;
}

// Saves the stored swap `id` of the open, not yet started wallet as a swap in error mode is saved,
// so that its machine resumes in the error processing once the wallet starts; `change` (may be
// empty) edits the record first. Call it under ASSERT_NO_FATAL_FAILURE.
template <typename Node>
void StoreInErrorMode(Node& node, const std::string& id,
                      const std::function<void(core::swaps::coinswap::CoinSwap&)>& change = {}) {
    std::optional<core::swaps::coinswap::CoinSwap> swap = node.StoredSwap(id);
    ASSERT_TRUE(swap) << "no stored swap " << id;
    if (change) {
        change(*swap);
    }
    swap->SetErrorMode(true);
    swap->SetStatesData("state-machine-history", core::statemachine::swaps::coinswap::states::kProcessErrorState);
    ASSERT_TRUE(node.GetWallet().GetDatabase()->AddOrUpdateCoinSwap(*swap));
}

}  // namespace velkor::test
