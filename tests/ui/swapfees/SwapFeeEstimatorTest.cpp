#include "app/utils/WalletRunState.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/IOrder.h"
#include "core/trades/ITrade.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/swapfees/SwapFeeEstimator.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <map>
#include <mutex>

using velkor::core::currencies::CurrencyPairPtr;
using velkor::core::orders::OrderOperation;
using velkor::core::swaps::FeeCalculator;
using velkor::swapfees::SwapFeeEstimator;
using velkor::test::TestWallet;
using velkor::test::WaitUntil;

namespace {

// What the stand-in calculator answers for a pair, by side.
struct Answer {
    bool buy = true;
    bool sell = true;
    std::optional<float100_t> buyUsd = float100_t(1.5);
    std::optional<float100_t> sellUsd = float100_t(2.5);
};

// Runs a SwapFeeEstimator over the first pairs of the test network with a calculator that answers
// from a table, counting its calls.
struct Fixture {
    TestWallet w;
    std::vector<CurrencyPairPtr> pairs;
    std::mutex lock;
    std::map<std::string, Answer> answers;
    std::atomic<int> calls{0};
    std::unique_ptr<SwapFeeEstimator> estimator;

    explicit Fixture(size_t pairCount) {
        const auto& all = w.wallet->GetCurrencyPairs()->testnet_pairs;
        pairs.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(pairCount, all.size())));
        estimator = std::make_unique<SwapFeeEstimator>(w.wallet.get(), pairs);
        FollowRuns();
        estimator->SetEstimateFunction(
            [this](const velkor::core::trades::TradePtr& trade, int32_t side) -> std::optional<velkor::swapfees::TradeFeeEstimate> {
                ++calls;
                const std::string key = trade->GetAlphaAsset().coin_uid + "/" + trade->GetBetaAsset().coin_uid;
                // The side funds the quote coin when the maker buys, the base coin when it sells.
                const bool buying = trade->GetMakerOrder()->GetOperation() == OrderOperation::Buy;
                EXPECT_EQ(side, buying ? 1 : 2);
                std::lock_guard<std::mutex> guard(lock);
                const Answer answer = answers[key];
                if (!(buying ? answer.buy : answer.sell)) {
                    return std::nullopt;
                }
                FeeCalculator::Result result;
                const std::string& paying = buying ? trade->GetBetaAsset().coin_uid : trade->GetAlphaAsset().coin_uid;
                result[paying].steps.push_back({"fund", buying ? 1000 : 2000});
                return velkor::swapfees::TradeFeeEstimate{result, buying ? answer.buyUsd : answer.sellUsd};
            });
    }

    void SetAnswer(size_t pair, const Answer& answer) {
        std::lock_guard<std::mutex> guard(lock);
        answers[pairs.at(pair)->name] = answer;
    }

    // Ends of runs as the GUI thread sees them, with the period each names.
    std::vector<uint64_t> finished;
    QObject context;

    void FollowRuns() {
        QObject::connect(estimator.get(), &SwapFeeEstimator::CalcSwapFeeCacheFinished, &context,
                         [this](uint64_t period) { finished.push_back(period); }, Qt::QueuedConnection);
    }

    // Starts a run and waits for its end to reach the GUI thread, after the run's results.
    bool Run() {
        const size_t before = finished.size();
        estimator->StartWorker();
        return WaitUntil([&] { return finished.size() == before + 1; }, 20000) && finished.back() == 60000;
    }
};

}  // namespace

TEST(SwapFeeEstimator, TheTrialTradeIsTwoOppositeEmptyOrdersOfThePair) {
    TestWallet w;
    const CurrencyPairPtr pair = w.wallet->GetCurrencyPairs()->testnet_pairs.at(0);
    for (const OrderOperation operation : {OrderOperation::Buy, OrderOperation::Sell}) {
        const auto trade = SwapFeeEstimator::MakeTrialTrade(*pair, operation);
        EXPECT_TRUE(trade->GetId().empty());
        EXPECT_EQ(trade->GetAlphaAsset().coin_uid, pair->alpha_asset->coin->coin_uid);
        EXPECT_EQ(trade->GetAlphaAsset().coin_code, pair->alpha_asset->coin->code);
        EXPECT_EQ(trade->GetBetaAsset().coin_uid, pair->beta_asset->coin->coin_uid);
        EXPECT_EQ(trade->GetBetaAsset().total_amount, 0);
        EXPECT_EQ(trade->GetMakerOrder()->GetOperation(), operation);
        EXPECT_NE(trade->GetTakerOrder()->GetOperation(), operation);
        EXPECT_EQ(trade->GetTakerOrder()->GetOperation() == OrderOperation::None, false);
        EXPECT_EQ(trade->GetMakerOrder()->GetPrice(), 0);
        EXPECT_TRUE(trade->GetMakerOrder()->GetId().empty());
        EXPECT_EQ(trade->GetMakerOrder()->GetAlphaAsset(), trade->GetAlphaAsset());
    }
}

TEST(SwapFeeEstimator, OnlyPairsWithBothDirectionsAndSoundDollarTotalsGetAnEntry) {
    Fixture f(6);
    ASSERT_EQ(f.pairs.size(), 6u);
    f.SetAnswer(1, {.sell = false});
    f.SetAnswer(2, {.buy = false});
    f.SetAnswer(3, {.sellUsd = float100_t(std::numeric_limits<double>::quiet_NaN())});
    f.SetAnswer(4, {.buyUsd = float100_t(std::numeric_limits<double>::infinity())});
    f.SetAnswer(5, {.buyUsd = std::nullopt});
    ASSERT_TRUE(f.Run());
    // Every pair was asked in both directions unless its buy estimate failed.
    EXPECT_EQ(f.calls.load(), 11);
    const auto entry = f.estimator->Find(f.pairs[0]->name);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->pair, f.pairs[0]);
    EXPECT_EQ(entry->buy_total_fee, float100_t(1.5));
    EXPECT_EQ(entry->sell_total_fee, float100_t(2.5));
    EXPECT_EQ(entry->buy_result.GetCoinFee(f.pairs[0]->beta_asset->coin->coin_uid), 1000);
    EXPECT_EQ(entry->sell_result.GetCoinFee(f.pairs[0]->alpha_asset->coin->coin_uid), 2000);
    for (size_t i = 1; i < f.pairs.size(); ++i) {
        EXPECT_FALSE(f.estimator->Find(f.pairs[i]->name)) << i;
    }

    // A later run replaces the entry whole; a pair that fails then keeps its older entry.
    f.SetAnswer(0, {.buyUsd = float100_t(3), .sellUsd = float100_t(4)});
    f.SetAnswer(1, {});
    ASSERT_TRUE(f.Run());
    EXPECT_TRUE(f.estimator->Find(f.pairs[1]->name));
    const auto renewed = f.estimator->Find(f.pairs[0]->name);
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->buy_total_fee, float100_t(3));
    EXPECT_EQ(renewed->sell_total_fee, float100_t(4));

    f.SetAnswer(0, {.sell = false});
    ASSERT_TRUE(f.Run());
    const auto kept = f.estimator->Find(f.pairs[0]->name);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->buy_total_fee, float100_t(3));
}

TEST(SwapFeeEstimator, WithoutPairsARunEndsAtOnceAndTheNextOneIsScheduled) {
    Fixture f(0);
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.calls.load(), 0);
    // The end of a run starts the next one after the period it names.
    f.estimator->OnCalcSwapFeeCacheFinished(10);
    EXPECT_TRUE(WaitUntil([&] { return f.finished.size() == 2; }, 10000));
}

TEST(SwapFeeEstimator, NothingRunsOrIsStoredOnceTheUserInterfaceStops) {
    Fixture f(3);
    const std::string walletId = f.w.wallet->GetWalletId().text;
    // Stopping in the middle of a run: the run ends without results and without a successor.
    f.estimator->SetEstimateFunction([&](const velkor::core::trades::TradePtr&, int32_t) {
        ++f.calls;
        velkor::utils::WalletRunState::SetUiStopping(walletId, true);
        return std::optional<velkor::swapfees::TradeFeeEstimate>(velkor::swapfees::TradeFeeEstimate{{}, float100_t(1)});
    });
    std::atomic<int> received{0};
    QObject::connect(f.estimator.get(), &SwapFeeEstimator::SwapFeeCacheReceived, &f.context, [&] { ++received; },
                     Qt::QueuedConnection);
    f.estimator->StartWorker();
    ASSERT_TRUE(WaitUntil([&] { return f.calls.load() >= 1; }, 10000));
    f.estimator->StartWorker();  // waits for the run and starts none
    EXPECT_FALSE(f.estimator->IsWorkerJoinable());
    QTest::qWait(50);
    EXPECT_TRUE(f.finished.empty());
    EXPECT_EQ(received.load(), 0);
    EXPECT_LE(f.calls.load(), 3);
    velkor::utils::WalletRunState::SetUiStopping(walletId, false);
}
