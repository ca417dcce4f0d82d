/*
 * Checks two static functions of SwapWorker on plain values, with no wallet or running processor:
 * how a tag is read from a state's name, and which state a swap resumes at.
 */
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapWorker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::SwapWorker;

TEST(SwapWorkerTest, RestoreTagsAreWholeLetterWordsInTheFirstBrackets) {
    // Three rows mark the limits: [a1r] counts because the digit ends the word a and leaves r
    // alone, [rr] is one longer word, and in [q]-[r] the second brackets are not looked at.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"restore-[r]", true},     {"swap-keys-restore-[r]", true}, {"x-[x,r]", true},
        {"x-[ r ]", true},         {"x-[rr]", false},               {"restore", false},
        {"x-[r", false},           {"", false},                     {"x-[a1r]", true},
        {"x-[q]-[r]", false},
    };
    for (const auto& [name, tagged] : cases) {
        EXPECT_EQ(SwapWorker::HasTag(name, "r"), tagged) << name;
    }
}

TEST(SwapWorkerTest, ASwapResumesAtItsNewestUntaggedState) {
    struct Case {
        std::vector<std::string> history;
        std::optional<std::string> current;
        std::optional<std::string> expected;
    };
    // In the first row restore-[r] is newest but tagged, so xxx-start is expected; in the second
    // every history entry is tagged and the current state is the answer.
    const std::vector<Case> cases = {
        {{"start", "xxx-start", "restore-[r]"}, std::nullopt, "xxx-start"},
        {{"restore-[r]", "swap-keys-restore-[r]"}, "xxx-fund-wait", "xxx-fund-wait"},
        {{}, std::nullopt, std::nullopt},
        {{}, "utc-time-check", "utc-time-check"},
    };
    for (const Case& c : cases) {
        CoinSwap swap;
        for (const auto& name : c.history) {
            swap.SetStatesData("state-machine-history", name);
        }
        if (c.current) {
            swap.SetCommonData("state-machine-current-state", *c.current);
        }
        EXPECT_EQ(SwapWorker::FindRestoreState(swap), c.expected);
    }
    CoinSwap broken;
    // A history entry that is no string must throw, not pass for a swap without a state.
    broken.SetStatesData("state-machine-history", 7);
    EXPECT_THROW(SwapWorker::FindRestoreState(broken), nlohmann::json::type_error);
}

}  // namespace
}  // namespace velkor::test
