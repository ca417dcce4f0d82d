/*
 * Estimates the on-chain swap fees of each pair in repeated background runs and keeps the latest
 * result per pair name. ScheduleStart arms a timer, StartWorker launches a thread, and that thread
 * spreads the pairs over a pool. Results come back through queued signals, so caches_ is written
 * only in this object's thread and has no lock; Find belongs in that thread too. The signal that
 * ends a run schedules the next one. The constructor starts nothing: the first ScheduleStart must
 * come from outside.
 */
#include "ui/swapfees/SwapFeeEstimator.h"

#include "app/utils/ThreadPool.h"
#include "app/utils/WalletRunState.h"
#include "app/wallet/Wallet.h"
#include "core/coins/Coin.h"
#include "core/orders/LimitOrder.h"
#include "core/trades/Trade.h"

#include <QDateTime>
#include <QTimer>

namespace velkor::swapfees {

using velkor::core::currencies::CurrencyPair;
using velkor::core::currencies::CurrencyPairPtr;
using velkor::core::orders::OrderOperation;
using velkor::core::swaps::FeeCalculator;

SwapFeeEstimator::SwapFeeEstimator(velkor::core::wallet::Wallet* wallet, std::vector<CurrencyPairPtr> pairs,
                                   QObject* parent)
    : QObject(parent),
      wallet_(wallet),
      wallet_id_(wallet ? wallet->GetWalletId().text : std::string()),
      pairs_(std::move(pairs)) {
    // Queued connections copy their arguments into events, which requires types known to Qt's
    // meta-object system.
    qRegisterMetaType<SwapFeeCache>();
    qRegisterMetaType<uint64_t>("uint64_t");
    estimate_ = CalculatorEstimate(wallet);
    connect(this, &SwapFeeEstimator::SwapFeeCacheReceived, this, &SwapFeeEstimator::OnSwapFeeCacheReceived,
            Qt::QueuedConnection);
    connect(this, &SwapFeeEstimator::CalcSwapFeeCacheFinished, this, &SwapFeeEstimator::OnCalcSwapFeeCacheFinished,
            Qt::QueuedConnection);
}

SwapFeeEstimator::~SwapFeeEstimator() {
    // The flag goes up before the join so that the worker skips the work it has not begun. An
    // estimate already running is waited for, since tasks use this object's members.
    stopping_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

bool SwapFeeEstimator::MustStop() const {
    return stopping_ || velkor::utils::WalletRunState::IsUiStopping(wallet_id_);
}

void SwapFeeEstimator::ScheduleStart(int delayMs) {
    QTimer::singleShot(delayMs, this, &SwapFeeEstimator::StartWorker);
}

void SwapFeeEstimator::StartWorker() {
    // Runs never overlap: the GUI thread waits for one still going on.
    if (worker_.joinable()) {
        // Assigning to a std::thread that is still joinable would terminate the program, so even a
        // finished worker has to be joined first.
        worker_.join();
    }
    if (MustStop()) {
        return;
    }
    worker_ = std::thread(&SwapFeeEstimator::CalcSwapFeeCache, this, pairs_);
}

void SwapFeeEstimator::CalcSwapFeeCache(std::vector<CurrencyPairPtr> pairs) {
    if (MustStop()) {
        return;
    }
    if (!pairs.empty()) {
        // One thread per pair, so a slow estimate does not hold up the other pairs.
        thread_pool pool(static_cast<uint32_t>(pairs.size()));
        for (const CurrencyPairPtr& pair : pairs) {
            // A task's exception stays in its dropped future: that pair just gets no new entry.
            (void)pool.submit([this, pair] { EstimatePairSwapFee(pair); });
        }
        // Once the tasks are done, their results are already queued, so the end-of-run signal
        // below is handled after them.
        pool.wait_for_tasks();
    }
    if (!MustStop()) {
        // Without this signal no further run is scheduled; a stop therefore ends the cycle.
        Q_EMIT CalcSwapFeeCacheFinished(kRunPeriodMs);
    }
}

// An entry is published only when both directions succeed. Any early return leaves the pair's
// previous entry in place. The stop condition is tested again after each estimate because it may
// have changed meanwhile.
void SwapFeeEstimator::EstimatePairSwapFee(const CurrencyPairPtr& pair) {
    if (!pair || MustStop()) {
        return;
    }
    const std::optional<TradeFeeEstimate> buy = estimate_(MakeTrialTrade(*pair, OrderOperation::Buy), 1);
    if (!buy || MustStop()) {
        return;
    }
    // The direction's own side, so that the sell entry holds what funding the base coin costs.
    const std::optional<TradeFeeEstimate> sell = estimate_(MakeTrialTrade(*pair, OrderOperation::Sell), 2);
    if (!sell || MustStop()) {
        return;
    }
    if (!IsUsableUsd(buy->total_usd) || !IsUsableUsd(sell->total_usd)) {
        return;
    }
    SwapFeeCache cache;
    cache.pair = pair;
    cache.buy_result = buy->result;
    cache.buy_total_fee = *buy->total_usd;
    cache.sell_result = sell->result;
    cache.sell_total_fee = *sell->total_usd;
    Q_EMIT SwapFeeCacheReceived(cache);
}

// Builds two opposing orders over the same assets, with empty ids and zero amounts. For Buy the
// maker buys and the taker sells; for Sell the roles swap, while alpha and beta keep their places.
velkor::core::trades::TradePtr SwapFeeEstimator::MakeTrialTrade(const CurrencyPair& pair, OrderOperation operation) {
    using velkor::core::orders::LimitOrder;
    using velkor::core::orders::OrderAsset;
    const auto side = [](const velkor::core::assets::AssetPtr& asset) {
        // A missing asset or coin gives an empty uid and code instead of a null dereference.
        const bool known = asset && asset->coin;
        return OrderAsset(known ? asset->coin->coin_uid : std::string(), known ? asset->coin->code : std::string(),
                          0, 0, 0);
    };
    const OrderAsset alpha = side(pair.alpha_asset);
    const OrderAsset beta = side(pair.beta_asset);
    const OrderOperation opposite = operation == OrderOperation::Buy ? OrderOperation::Sell : OrderOperation::Buy;
    auto maker = std::make_shared<LimitOrder>(operation, std::string(), alpha, beta, 0, velkor::core::orders::OrderMaker(),
                                              QDateTime::currentMSecsSinceEpoch());
    auto taker = std::make_shared<LimitOrder>(opposite, std::string(), alpha, beta, 0, velkor::core::orders::OrderMaker(),
                                              QDateTime::currentMSecsSinceEpoch());
    return std::make_shared<velkor::core::trades::Trade>(std::string(), alpha, beta, maker, taker);
}

void SwapFeeEstimator::OnSwapFeeCacheReceived(SwapFeeCache cache) {
    if (!cache.pair) {
        return;
    }
    // std::move is only a cast here: the key is read before the assignment moves the members out.
    caches_[cache.pair->name] = std::move(cache);
}

void SwapFeeEstimator::OnCalcSwapFeeCacheFinished(uint64_t timeout_ms) {
    // The delay counts from the end of a run, so a long run pushes the next one back.
    ScheduleStart(static_cast<int>(timeout_ms));
}

// Returns a copy, which later runs do not alter; empty until a first estimate of the pair has
// succeeded.
std::optional<SwapFeeCache> SwapFeeEstimator::Find(const std::string& pairKey) const {
    const auto found = caches_.find(pairKey);
    if (found == caches_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace velkor::swapfees

#include "moc_SwapFeeEstimator.cpp"
