#pragma once

// The price index: for every coin pair somebody has subscribed to, a rate taken every five
// seconds from the exchange providers' bid/ask midpoints (a mean clamped into a band around
// their median, rounded to the pair's precision). A thread of its own runs the cycles and asks
// every exchange of a cycle at once through one network manager it keeps from Start to Stop, so
// an idle program holds two threads for prices (that one and the manager's connection thread)
// and neither wakes between cycles. A changed rate is announced with CoinsPairUpdated, which reaches
// the GUI thread queued. One process-wide object, living on the thread of its first Instance
// call.

#include "app/utils/ThreadSafety.h"
#include "core/indexservice/CoinsPair.h"
#include "core/indexservice/CoinsPairInfo.h"
#include "core/indexservice/MarketData.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class QNetworkAccessManager;

namespace velkor::core::currencies {
class CurrencyPairs;
}

namespace velkor::core::indexservice {

class IExchangeProvider;

// What the index knows of a pair it prices.
struct CoinsPairSettings {
    std::string base_code;   // "XMR"
    std::string quote_code;  // "USD"
    int32_t precision = 0;   // decimals the rate is rounded to
    double tolerance = 0;    // relative half-width of the clamping band; 0.01 is one per cent
};

class IndexService : public QObject {
    Q_OBJECT

public:
    // The time between the end of one cycle and the start of the next.
    static constexpr int kCyclePauseMs = 5000;
    // An exchange that gives no quote for a pair is asked for it again only after a wait that
    // doubles from two cycle pauses with each failure in a row, up to this many pauses.
    static constexpr int kFailedCyclePauseFactor = 12;

    // The process-wide service, made on first use.
    static IndexService* Instance();

    // A service of its own; the program uses Instance(), tests make their own.
    IndexService();
    // Stops the Update thread and waits for it.
    ~IndexService() override;

    // Rebuilds the pair table from `pairs` (kept as it was when `pairs` is empty), the name table
    // and the providers. False, and nothing changed, while the service runs.
    bool Init(const std::shared_ptr<currencies::CurrencyPairs>& pairs);
    // Starts the Update thread unless it runs; the first cycle begins at once.
    void Start();
    // Stops the Update thread and waits for it to end; requests in flight are given up. A stopped
    // service ignores it.
    void Stop();

    // Where the providers send their requests: base URLs by provider name ("Kraken") in place of
    // the built-in ones, certificate authorities trusted besides the system's, and the time
    // limit of one request (0 keeps the built-in 10 s). Takes effect at the next Init.
    void SetProviderEndpoints(std::map<std::string, std::string> baseUrls, QList<QSslCertificate> caCertificates,
                              int requestTimeoutMs = 0);

    // Subscribes `callback` to the pair's rate; the id, counted up across all pairs from 0.
    int64_t SubscribeCoinRate(CoinsPair pair, CoinRateCallback callback);
    // The same by pair name ("XMR/BTC"); -1 when the name is unknown.
    int64_t SubscribeCoinRate(const std::string& name, CoinRateCallback callback);
    void UnsubscribeCoinRate(CoinsPair pair, int64_t id);
    void UnsubscribeCoinRate(const std::string& name, int64_t id);
    // A copy of the pair's record; empty for an unknown name or a pair never subscribed.
    std::optional<std::shared_ptr<CoinsPairInfo>> FindCoinsPairInfo(const std::string& name);

    // The pair's index rate from one round of provider requests, rounded; 0 when there is none.
    double GetCoinRate(CoinsPair pair) const;
    // The mean of the rates, each clamped into (1 ± tolerance) × their median; 0 for no rates.
    static double GetMediumRate(const std::vector<double>& rates, double tolerance);

    // The pair table and the providers, as Init built them.
    const std::unordered_map<CoinsPair, CoinsPairSettings>& GetPairTable() const { return pair_table_; }
    const std::vector<std::shared_ptr<IExchangeProvider>>& GetProviders() const { return providers_; }
    bool IsRunning() const { return running_.load(); }
    // Replaces the pause between cycles (milliseconds; kCyclePauseMs when not set). Before Start.
    void SetCyclePause(int pauseMs) { cycle_pause_ms_ = pauseMs; }

Q_SIGNALS:
    void CoinsPairUpdated(QString base, QString quote);

public Q_SLOTS:
    // Hands a copy of the pair's record to every subscriber callback.
    void OnCoinsPairUpdated(QString base, QString quote);

private:
    struct CoinsPairState {
        CoinsPairInfo info;
        std::map<int32_t, CoinRateCallback> subscribers;
    };

    // One ask of one provider for one pair; the quote is set when the ask ends.
    struct QuoteJob {
        CoinsPair pair;
        std::shared_ptr<IExchangeProvider> provider;
        std::optional<MarketData> quote;
    };

    // An exchange's failures in a row for one pair, and when it is asked for that pair again.
    struct Backoff {
        int failures = 0;
        std::chrono::steady_clock::time_point next;
    };
    using BackoffKey = std::pair<std::string, CoinsPair>;

    void Run();
    // Asks the exchanges that are due for the subscribed pairs; the pause in milliseconds until
    // the next cycle: one cycle pause while an exchange of a subscribed pair is not backing off,
    // else until the first one is due again.
    int RunCycle(QNetworkAccessManager& manager);
    // Every provider that serves one of `pairs` and that `due` accepts (all when empty), asked
    // once, all at the same time through `manager` (of the calling thread), which runs an event
    // loop until the last one has ended.
    std::vector<QuoteJob> AskProviders(const std::vector<CoinsPair>& pairs, QNetworkAccessManager& manager,
                                       const std::function<bool(const QuoteJob&)>& due = {}) const;
    // The pair's rate from the quotes of `jobs` that are for it; 0 when there is none.
    double RateFromQuotes(CoinsPair pair, const std::vector<QuoteJob>& jobs) const;
    std::optional<CoinsPair> FindPair(const std::string& name) const;

    std::unordered_map<CoinsPair, CoinsPairSettings> pair_table_;
    std::unordered_map<std::string, CoinsPair> name_table_;
    std::atomic<bool> running_{false};
    int cycle_pause_ms_ = kCyclePauseMs;
    std::atomic<int64_t> next_subscription_id_{0};
    utils::Mutex registry_lock_;
    std::map<CoinsPair, CoinsPairState> registry_ GUARDED_BY(registry_lock_);
    std::vector<std::shared_ptr<IExchangeProvider>> providers_;
    std::thread update_thread_;
    // Touched by the Update thread only; emptied when it starts.
    std::map<BackoffKey, Backoff> backoff_;

    // Serialises Init, Start and Stop.
    utils::Mutex lifecycle_lock_;
    // Wakes the Update thread out of its pause when the service stops.
    utils::Mutex pause_lock_;
    std::condition_variable pause_wake_;
    // Set while stopping, so no request starts any more.
    std::atomic<bool> aborting_{false};
    // The Update thread's network manager while the thread runs: Stop aborts its replies through
    // it, so requests in flight give up at once without anything polling for the stop.
    QNetworkAccessManager* cycle_network_ GUARDED_BY(pause_lock_) = nullptr;

    std::map<std::string, std::string> base_urls_;
    QList<QSslCertificate> ca_certificates_;
    int request_timeout_ms_ = 0;
};

}  // namespace velkor::core::indexservice
