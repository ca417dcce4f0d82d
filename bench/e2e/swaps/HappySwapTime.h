#pragma once

// The wall time of one whole swap in a benchmark: from handing the trade to both wallets to both
// records finished without error.

#include "core/trades/ITrade.h"
#include "support/SwapTestNode.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace velkor::bench {

// Starts `trade` (whose id is `id`) on the maker's and the taker's processor and waits up to
// `limit` for both stored swaps to be finished and not in error mode: the seconds that took, or
// nothing when they were not.
template <typename Node>
std::optional<double> HappySwapTime(Node& maker, Node& taker, const std::shared_ptr<core::trades::ITrade>& trade,
                                    const std::string& id, std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    maker.GetProcessor().StartNewSwap(trade);
    taker.GetProcessor().StartNewSwap(trade);
    const bool finished = test::WaitForCondition(
        [&] {
            const auto a = maker.StoredSwap(id);
            const auto b = taker.StoredSwap(id);
            return a && b && a->IsSwapFinished() && b->IsSwapFinished() && !a->IsErrorMode() && !b->IsErrorMode();
        },
        limit);
    if (!finished) {
        return std::nullopt;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace velkor::bench
