// A swap record is written as JSON after every step of a running swap and read back for every
// row of the swap lists, so both directions matter. The record here is a late-stage swap: full
// trade, both coins, the road map, 40 log entries, 200 state-history names and 4 queued messages.

#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/orders/LimitOrder.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/trades/Trade.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace velkor::core;
using namespace velkor::core::swaps::coinswap;
using velkor::core::swaps::MakeRoadPoint;
using velkor::core::swaps::SwapRoadMap;
using State = velkor::core::swaps::SwapRoadPoint::State;

namespace {

// Builds the record that all three benchmarks share. Every value is fixed, so the work stays
// comparable between runs; changing a count or a string length here changes what all of them
// measure.
CoinSwap MakeLateSwap() {
    const auto coins = std::make_shared<coins::Coins>(true);
    // The coins are picked by position, so the first two mainnet entries have to match the BTC and
    // ORV codes given to the assets below.
    const std::string btc = coins->mainnet_coins[0]->coin_uid;
    const std::string orv = coins->mainnet_coins[1]->coin_uid;
    const orders::OrderAsset alpha(btc, "BTC", float100_t("0.5"), float100_t("0.5"), float100_t("0.01"));
    const orders::OrderAsset beta(orv, "ORV", float100_t("1250.25"), float100_t("1250.25"), float100_t(0));
    // Both orders carry the same assets and price, and the price agrees with the amounts: 1250.25
    // / 0.5 = 2500.5. Their time, 1699999990000 ms, is 10 seconds before the one the swap is
    // given.
    auto order = [&](orders::OrderOperation op, const char* id, const char* address) {
        return std::make_shared<orders::LimitOrder>(op, id, alpha, beta, float100_t("2500.5"),
                                                    orders::OrderMaker("{client}", address), 1699999990000);
    };
    auto trade = std::make_shared<trades::Trade>("0123456789abcdef0123456789abcdef", alpha, beta,
                                                 order(orders::OrderOperation::Sell, "m", "0xmaker"),
                                                 order(orders::OrderOperation::Buy, "t", "0xtaker"));
    CoinSwap swap(trade, 1700000000000);
    swap.ResolveCoins(coins);
    swap.SetRole(Role::Bob);
    for (int i = 0; i < 200; ++i) {
        swap.SetStatesData("state-machine-history", "state-number-" + std::to_string(i));
    }
    for (int i = 0; i < 40; ++i) {
        swap.AddSwapLog(
            SwapLog(SwapLog::kPlain, "Step " + std::to_string(i), {{"coin", "BTC"}}, 1700000000000 + i));
    }
    // The lock time is in seconds while the swap's own times are in milliseconds: 1700003600 s is
    // one hour after 1700000000000 ms. The 64 characters are the length of a 32-byte hash in hex.
    swap.GetCommunication().data["alice"] = {{"secret-hash", std::string(64, 'a')},
                                             {"lock-time", 1700003600}};
    swap.GetBlockchainState().data["bob"] = {{"fund-txid", std::string(64, 'b')}, {"confirmations", 3}};
    for (int i = 0; i < 4; ++i) {
        MessageQueue entry;
        entry.set_create_timestamp_ms(1700000000000 + i);
        entry.set_address("0xtaker");
        entry.mutable_message_data()->mutable_coin_swap_action()->set_data(std::string(300, 'x'));
        AddToSendQueue(swap.GetSendQueue(), entry);
    }
    // The points are built from the end backwards because each one takes its successors as an
    // argument. The same finish point follows four others: redeem, refund, fund and start.
    const auto finish = MakeRoadPoint(State::Next, "finish", "Finished");
    const auto fund = MakeRoadPoint(State::Next, "fund", "Funding",
                                    {MakeRoadPoint(State::Next, "redeem", "Redeeming", {finish}),
                                     MakeRoadPoint(State::Next, "refund", "Refunding", {finish}), finish});
    swap.GetRoadMap() = SwapRoadMap(MakeRoadPoint(State::Current, "start", "Started", {fund, finish}));
    // The road is given by point ids and follows the links made above: start leads to fund, and
    // fund to redeem.
    swap.GetRoadMap().SetCurrentRoad({"start", "fund", "redeem"});
    return swap;
}

void BM_WriteRecord(benchmark::State& state) {
    const CoinSwap swap = MakeLateSwap();
    size_t bytes = 0;
    for (auto _ : state) {
        // A new JSON object each time, so the cost of building and freeing the tree is measured
        // along with the dump.
        nlohmann::json out;
        swap.ToJson(out);
        const std::string text = out.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteRecord);

// The text is made once outside the loop; each iteration then pays for parsing it, filling a new
// swap from it and destroying both.
void BM_ReadRecord(benchmark::State& state) {
    nlohmann::json out;
    MakeLateSwap().ToJson(out);
    const std::string text = out.dump();
    for (auto _ : state) {
        CoinSwap swap;
        swap.FromJson(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(swap.GetSwapId().data());
    }
}
BENCHMARK(BM_ReadRecord);

void BM_CopyRecord(benchmark::State& state) {
    const CoinSwap swap = MakeLateSwap();
    for (auto _ : state) {
        CoinSwap copy = swap;
        // The clone replaces the road map that the copy was given, so its cost comes on top of
        // that of copying the record.
        copy.GetRoadMap() = swap.GetRoadMap().Clone();
        benchmark::DoNotOptimize(copy.GetSwapId().data());
    }
}
BENCHMARK(BM_CopyRecord);

}  // namespace
