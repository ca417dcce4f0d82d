#pragma once

// The trade page's background estimate of swap fees: a worker thread that estimates one swap of
// every pair of the pair selector in both directions, all pairs at once on a pool of its own,
// hands each pair's result to the GUI thread, and runs again a minute after each run ended. The
// results are kept by pair key; a pair whose estimate fails in a run keeps its last entry.

#include "core/orders/OrderEnums.h"
#include "core/trades/TradePtr.h"
#include "ui/swapfees/SwapFeeCache.h"
#include "ui/swapfees/TradeFeeEstimate.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velkor::core::wallet {
class Wallet;
}

namespace velkor::swapfees {

class SwapFeeEstimator : public QObject {
    Q_OBJECT

public:
    // The pause between the end of a run and the start of the next.
    static constexpr uint64_t kRunPeriodMs = 60000;
    // The first run after the quotes service connects.
    static constexpr int kFirstRunDelayMs = 1000;

    // `wallet` (not owned) gives the fee calculator its accounts and the run state its key;
    // `pairs` are the pairs of the selector, in its order.
    SwapFeeEstimator(velkor::core::wallet::Wallet* wallet,
                     std::vector<velkor::core::currencies::CurrencyPairPtr> pairs, QObject* parent = nullptr);
    // Ends a running run at its next check and waits for it.
    ~SwapFeeEstimator() override;

    // Replaces the fee calculator, for tests; call before the first run.
    void SetEstimateFunction(TradeFeeEstimateFunction estimate) { estimate_ = std::move(estimate); }

    // Starts a run after `delayMs` on the GUI thread (see StartWorker).
    void ScheduleStart(int delayMs);
    // Waits for a run still going on, then starts the next unless the UI is stopping.
    void StartWorker();
    // Whether a run has been started and not yet waited for.
    bool IsWorkerJoinable() const { return worker_.joinable(); }

    // The pair's entry, unless none was stored.
    std::optional<SwapFeeCache> Find(const std::string& pairKey) const;

    // Two opposite limit orders of zero amounts at price 0: the maker's with `operation`, the
    // taker's with the other one, in a trade of the pair's base and quote coins.
    static velkor::core::trades::TradePtr MakeTrialTrade(const velkor::core::currencies::CurrencyPair& pair,
                                                         velkor::core::orders::OrderOperation operation);

Q_SIGNALS:
    void SwapFeeCacheReceived(velkor::swapfees::SwapFeeCache cache);
    void CalcSwapFeeCacheFinished(uint64_t timeout_ms = kRunPeriodMs);

public Q_SLOTS:
    void OnSwapFeeCacheReceived(velkor::swapfees::SwapFeeCache cache);
    void OnCalcSwapFeeCacheFinished(uint64_t timeout_ms = kRunPeriodMs);

private:
    bool MustStop() const;
    void CalcSwapFeeCache(std::vector<velkor::core::currencies::CurrencyPairPtr> pairs);
    void EstimatePairSwapFee(const velkor::core::currencies::CurrencyPairPtr& pair);

    velkor::core::wallet::Wallet* wallet_;
    std::string wallet_id_;
    std::vector<velkor::core::currencies::CurrencyPairPtr> pairs_;
    TradeFeeEstimateFunction estimate_;
    std::map<std::string, SwapFeeCache> caches_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace velkor::swapfees
