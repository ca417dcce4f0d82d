// Stored swap records (and their road maps) as the swap store reads them back: read, written,
// read again; then the accessors the swap steps call on a record read from disk.

#include "FuzzJson.h"

#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/trades/ITrade.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::fuzz::swap_record_fuzz {

using namespace velkor::core;
using namespace velkor::core::swaps;
using namespace velkor::core::swaps::coinswap;

namespace {

void CheckRoadMap(const SwapRoadMap& map) {
    // The road holds the start point, then the point each later name finds (a found point takes
    // its entry's stored name).
    FUZZ_CHECK(map.GetRoad().size() == map.GetCurrentRoad().size());
    for (size_t i = 0; i < map.GetRoad().size(); ++i) {
        const auto found = i == 0 ? map.GetStartPoint() : map.FindPoint(map.GetCurrentRoad()[i]);
        FUZZ_CHECK(found.has_value());
        FUZZ_CHECK(map.GetRoad()[i] == *found);
    }
    nlohmann::json written;
    map.ToJson(written);
    SwapRoadMap back;
    back.FromJson(nlohmann::json::parse(written.dump()));
    FUZZ_CHECK(back == map);
    FUZZ_CHECK(back.GetCurrentRoad() == map.GetCurrentRoad());
    const SwapRoadMap clone = map.Clone();
    FUZZ_CHECK(clone == map);
}

// The accessors either answer or throw the JSON library's error for a part of the wrong kind.
void CheckAccessors(const CoinSwap& swap) {
    try {
        (void)swap.GetSwapStatusText();
    } catch (const nlohmann::json::exception&) {
    }
    try {
        (void)swap.IsSwapFinished();
        (void)swap.IsStateMachineFinished();
    } catch (const nlohmann::json::exception&) {
    }
    try {
        (void)swap.GetStatesData("fuzz");
    } catch (const nlohmann::json::exception&) {
    }
    (void)swap.GetCommonData("swap-status-text");
    (void)swap.GetSubStateMachineData("fuzz", "key");
    (void)swap.GetTransactionData("key");
    (void)AllMessagesMaybeSkipped(swap.GetSendQueue());
    // A record read from disk holds no key guards, so it is never ready to run as it is.
    FUZZ_CHECK(!swap.IsValid());

    static const auto builtIn = std::make_shared<coins::Coins>(true);
    CoinSwap resolved(swap);
    const bool found = resolved.ResolveCoins(builtIn);
    if (!found) {
        FUZZ_CHECK(coins::CoinPtrEqual(resolved.GetAlphaCoin(), swap.GetAlphaCoin()));
        FUZZ_CHECK(coins::CoinPtrEqual(resolved.GetBetaCoin(), swap.GetBetaCoin()));
    } else {
        FUZZ_CHECK(resolved.GetAlphaCoin() && resolved.GetBetaCoin());
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(swap_record) {
    velkor::fuzz::SilenceProtobufLogs();
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }

    SwapRoadMap map;
    bool mapRead = true;
    try {
        map.FromJson(*json);
    } catch (const nlohmann::json::exception&) {
        mapRead = false;
        FUZZ_CHECK(map == SwapRoadMap());  // unchanged on error
    }
    if (mapRead) {
        CheckRoadMap(map);
    }

    CoinSwap swap;
    if (!velkor::fuzz::ReadsWithoutError([&] { swap.FromJson(*json); })) {
        return 0;
    }
    CheckRoadMap(swap.GetRoadMap());

    nlohmann::json written;
    const CoinSwap back = velkor::fuzz::CheckWrittenReadsBack(swap, written);
    if (!velkor::fuzz::MentionsNaN(written)) {
        FUZZ_CHECK(back.IsEqual(swap));
    }
    FUZZ_CHECK(SendQueuesEqual(back.GetSendQueue(), swap.GetSendQueue()));
    CheckAccessors(swap);
    return 0;
}
}  // namespace velkor::fuzz::swap_record_fuzz
