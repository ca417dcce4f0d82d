/*
 * Keeps index rates current by polling the exchange providers on a thread of its own and telling
 * subscribers about changes. Init builds the tables and must come before Start; it refuses while
 * the thread runs, so cycles read them without a lock. Run repeats RunCycle and a pause until
 * Stop. A cycle collects quotes for the subscribed pairs, reduces them to one rate each and stores
 * what changed, and a queued signal brings the change to the service's thread. Of the locks,
 * lifecycle_lock_ orders Init, Start and Stop, registry_lock_ guards rates and subscribers, and
 * pause_lock_ guards the sleep and cycle_network_.
 */
#include "core/indexservice/IndexService.h"

#include "app/utils/Log.h"
#include "core/coins/Coin.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/indexservice/ExchangeProviders.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace velkor::core::indexservice {

namespace {

// The key of name_table_, such as "XMR/BTC". Init and OnCoinsPairUpdated both build it here, so
// the two codes in a signal lead back to their pair.
std::string PairName(const std::string& base, const std::string& quote) {
    return base + "/" + quote;
}

// The index pair of a wallet currency pair: the pair ids are the enumerators 1 to 21.
CoinsPair ToCoinsPair(const currencies::CurrencyPair& pair) {
    return pair.id >= int32_t(CoinsPair::XMRBTC) && pair.id <= int32_t(CoinsPair::USDCUSDT) ? CoinsPair(pair.id)
                                                                                              : CoinsPair::Unknown;
}

}  // namespace

// The first call fixes the thread the service belongs to, and with it the thread on which
// subscribers are called. The static pointer runs no destructor at program exit, so the Update
// thread has to be ended by Stop.
IndexService* IndexService::Instance() {
    static IndexService* const instance = new IndexService();
    return instance;
}

IndexService::IndexService() {
    // Emitted on the Update thread, delivered queued on the service's own thread.
    connect(this, &IndexService::CoinsPairUpdated, this, &IndexService::OnCoinsPairUpdated);
}

// Destroying a std::thread that is still joinable terminates the program, so the Update thread is
// ended first.
IndexService::~IndexService() {
    Stop();
}

// Takes effect at the next Init, which hands the values to the providers it creates; existing
// providers keep theirs.
void IndexService::SetProviderEndpoints(std::map<std::string, std::string> baseUrls,
                                        QList<QSslCertificate> caCertificates, int requestTimeoutMs) {
    utils::LockGuard lifecycle(lifecycle_lock_);
    base_urls_ = std::move(baseUrls);
    ca_certificates_ = std::move(caCertificates);
    request_timeout_ms_ = requestTimeoutMs;
}

// Returns false and changes nothing while the thread runs. With null pairs the previous
// pair_table_ is kept, and only the names and providers are rebuilt from it.
bool IndexService::Init(const std::shared_ptr<currencies::CurrencyPairs>& pairs) {
    utils::LockGuard lifecycle(lifecycle_lock_);
    if (running_.load()) {
        return false;
    }
    name_table_.clear();
    if (pairs) {
        pair_table_.clear();
        for (const currencies::CurrencyPairPtr& pair : pairs->mainnet_pairs) {
            // A null pair becomes Unknown, and the test below then stops before it dereferences
            // the pointer.
            const CoinsPair coinsPair = pair ? ToCoinsPair(*pair) : CoinsPair::Unknown;
            if (coinsPair == CoinsPair::Unknown || !pair->alpha_asset || !pair->alpha_asset->coin ||
                !pair->beta_asset || !pair->beta_asset->coin) {
                continue;
            }
            pair_table_.emplace(coinsPair, CoinsPairSettings{pair->alpha_asset->coin->code,
                                                             pair->beta_asset->coin->code, pair->price_precision,
                                                             pair->rate_tolerance});
        }
        // The dollar pairs are not wallet pairs, so their settings are given here: rates are
        // rounded to 4 decimals and quotes are held within 1% of the median.
        pair_table_.emplace(CoinsPair::XMRUSD, CoinsPairSettings{"XMR", "USD", 4, 0.01});
        pair_table_.emplace(CoinsPair::ETHUSD, CoinsPairSettings{"ETH", "USD", 4, 0.01});
        pair_table_.emplace(CoinsPair::USDCUSD, CoinsPairSettings{"USDC", "USD", 4, 0.01});
        pair_table_.emplace(CoinsPair::DAIUSD, CoinsPairSettings{"DAI", "USD", 4, 0.01});
    }
    for (const auto& [pair, settings] : pair_table_) {
        name_table_.emplace(PairName(settings.base_code, settings.quote_code), pair);
    }
    providers_.clear();
    for (int32_t type = 0; type < kExchangeProviderCount; ++type) {
        std::shared_ptr<IExchangeProvider> provider = CreateExchangeProvider(type);
        if (!provider) {
            continue;
        }
        // The key is the provider's name, such as "Kraken". Without an entry the provider keeps
        // its built-in base URL.
        if (const auto url = base_urls_.find(provider->GetName()); url != base_urls_.end()) {
            provider->SetBaseUrl(url->second);
        }
        provider->SetCaCertificates(ca_certificates_);
        provider->SetRequestTimeout(request_timeout_ms_);
        // All providers read the same flag through this pointer, so one store in Stop reaches each
        // of them.
        provider->SetAbortFlag(&aborting_);
        providers_.push_back(std::move(provider));
    }
    return true;
}

void IndexService::Start() {
    utils::LockGuard lifecycle(lifecycle_lock_);
    if (running_.load()) {
        return;
    }
    VLOG_VERBOSE(log::IndexService) << "IndexService::Start()";
    // Assigning to a std::thread that is still joinable terminates the program, so an earlier
    // thread is joined before it is replaced.
    if (update_thread_.joinable()) {
        update_thread_.join();
    }
    // Both flags are set before the thread exists: Run tests running_ at once and would end, and
    // AskProviders would skip its jobs if aborting_ were still set.
    aborting_.store(false);
    running_.store(true);
    try {
        update_thread_ = std::thread(&IndexService::Run, this);
    } catch (const std::system_error& e) {
        // Taken back so that a later Start can try again and Stop does not wait for a thread that
        // was never made.
        running_.store(false);
        VLOG_ERROR(log::IndexService) << "IndexService::Start(): " << e.what();
    }
}

void IndexService::Stop() {
    utils::LockGuard lifecycle(lifecycle_lock_);
    if (!running_.load()) {
        return;
    }
    VLOG_VERBOSE(log::IndexService) << "IndexService::Stop()";
    {
        // Run tests running_ under this lock before it sleeps, so the change cannot slip in
        // between its test and its wait and leave the wake-up unheard. The lock also keeps
        // cycle_network_ valid while the call is posted, as Run clears it under the same lock.
        utils::LockGuard pause(pause_lock_);
        running_.store(false);
        aborting_.store(true);
        if (cycle_network_ != nullptr) {
            // Runs on the Update thread: during a cycle at once, inside its wait for the replies;
            // during the pause never, as the thread ends with its manager and the queued call.
            QMetaObject::invokeMethod(
                cycle_network_,
                [network = cycle_network_] {
                    // An aborted reply still ends through its callback, with no quote, so
                    // AskProviders counts down to zero and leaves its loop.
                    for (QNetworkReply* reply : network->findChildren<QNetworkReply*>()) {
                        reply->abort();
                    }
                },
                Qt::QueuedConnection);
        }
    }
    pause_wake_.notify_all();
    // No thread may outlive a stop: a second Start would otherwise run two cycles side by side.
    if (update_thread_.joinable()) {
        // lifecycle_lock_ is held during this wait, so nothing that runs on the Update thread may
        // take it. Run and RunCycle use only pause_lock_ and registry_lock_.
        update_thread_.join();
    }
}

void IndexService::Run() {
    // One manager for every request of every cycle: a manager keeps a connection thread and its
    // open connections, which a manager per request would make and end again every cycle.
    QNetworkAccessManager manager;
    {
        utils::LockGuard pause(pause_lock_);
        cycle_network_ = &manager;
    }
    // Used only by this thread, so it needs no lock. A stopped cycle records its unanswered jobs
    // as failures; clearing here makes a restart ask every exchange afresh.
    backoff_.clear();
    while (running_.load()) {
        // Preset so that a cycle ended by an exception is followed by a normal pause instead of an
        // immediate retry.
        int pauseMs = cycle_pause_ms_;
        try {
            pauseMs = RunCycle(manager);
        } catch (const std::exception& e) {
            VLOG_ERROR(log::IndexService) << "IndexService::Update(): " << e.what();
        }
        utils::UniqueLock pause(pause_lock_);
        // The condition is tested before sleeping, so a Stop made during the cycle ends the loop
        // without a pause.
        pause_wake_.wait_for(pause, std::chrono::milliseconds(pauseMs), [this] { return !running_.load(); });
    }
    // The guard is declared after the manager and is therefore released before the manager is
    // destroyed; by then Stop can no longer see the pointer.
    utils::LockGuard pause(pause_lock_);
    cycle_network_ = nullptr;
}

// Returns the milliseconds Run should sleep: the normal pause, or longer when every exchange
// considered is backing off.
int IndexService::RunCycle(QNetworkAccessManager& manager) {
    VLOG_VERBOSE(log::IndexService) << "IndexService::Update()";
    std::vector<CoinsPair> pairs;
    {
        // The pairs are copied so that the lock is free during the requests, which may take
        // seconds. A pair whose subscribers have all gone stays registered but is not asked.
        utils::LockGuard registry(registry_lock_);
        for (const auto& [pair, state] : registry_) {
            if (!state.subscribers.empty()) {
                pairs.push_back(pair);
            }
        }
    }
    for (CoinsPair pair : pairs) {
        VLOG_VERBOSE(log::IndexService) << "request rate for coins pair " << CoinsPairText(pair);
    }
    // An exchange that gave no quote (it is down, or no longer lists the market) is asked less and
    // less often, so a wallet left running does not send it a request every few seconds; the
    // others still give a rate every cycle. Without a network every exchange backs off at once
    // and the thread sleeps until the first is due.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    // Collects every provider and pair that could be asked, including those not yet due, which
    // never become jobs. The sleep time below needs both kinds.
    std::vector<BackoffKey> considered;
    const std::vector<QuoteJob> jobs = AskProviders(pairs, manager, [&](const QuoteJob& job) {
        considered.emplace_back(job.provider->GetName(), job.pair);
        const auto found = backoff_.find(considered.back());
        return found == backoff_.end() || found->second.next <= now;
    });
    // Taken after the replies, so that time spent waiting for a slow exchange does not use up its
    // backoff.
    const Clock::time_point asked = Clock::now();
    for (const QuoteJob& job : jobs) {
        const BackoffKey key{job.provider->GetName(), job.pair};
        if (job.quote) {
            backoff_.erase(key);
            continue;
        }
        Backoff& backoff = backoff_[key];
        // The count stops at 8, which limits the shift to 256. A count of 3 means 8 pauses, unless
        // kFailedCyclePauseFactor is lower.
        backoff.failures = std::min(backoff.failures + 1, 8);
        const int pauses = std::min(1 << backoff.failures, kFailedCyclePauseFactor);
        backoff.next = asked + std::chrono::milliseconds(int64_t(cycle_pause_ms_) * pauses);
    }
    std::optional<Clock::time_point> firstDue;
    for (const BackoffKey& key : considered) {
        const auto found = backoff_.find(key);
        // One exchange without a backoff is enough for the normal pause, because it is due again
        // next cycle. Only when all are backing off does firstDue hold the earliest time.
        if (found == backoff_.end()) {
            firstDue.reset();
            break;
        }
        firstDue = firstDue ? std::min(*firstDue, found->second.next) : found->second.next;
    }
    for (CoinsPair pair : pairs) {
        const double rate = RateFromQuotes(pair, jobs);
        VLOG_VERBOSE(log::IndexService) << "result rate for coins pair " << CoinsPairText(pair) << " rate = " << rate;
        const auto settings = pair_table_.find(pair);
        // A rate of 0 means that no usable quote came in. The stored rate then stays as it is, so
        // readers keep the last good value.
        if (!(rate > 0) || !std::isfinite(rate) || settings == pair_table_.end()) {
            continue;
        }
        utils::LockGuard registry(registry_lock_);
        const auto state = registry_.find(pair);
        // The rate is already rounded, so movements below the pair's precision cause no signal:
        // with 4 decimals, 1.00012 and 1.00014 are both 1.0001.
        if (state != registry_.end() && (!state->second.info.rate || *state->second.info.rate != rate)) {
            state->second.info.rate = rate;
            Q_EMIT CoinsPairUpdated(QString::fromStdString(settings->second.base_code),
                                    QString::fromStdString(settings->second.quote_code));
        }
    }
    if (!firstDue) {
        return cycle_pause_ms_;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*firstDue - Clock::now()).count();
    // Never shorter than the normal pause: if that were 5000 ms, a first due time 20000 ms away
    // gives 20000, and one 1000 ms away gives 5000.
    return int(std::max<int64_t>(cycle_pause_ms_, wait));
}

// Asks every provider that serves one of the pairs and blocks until each job has ended; a job
// whose quote is still empty failed or was skipped. An empty due function means that all are
// asked. RunCycle uses it to leave out exchanges that are backing off.
std::vector<IndexService::QuoteJob> IndexService::AskProviders(const std::vector<CoinsPair>& pairs,
                                                               QNetworkAccessManager& manager,
                                                               const std::function<bool(const QuoteJob&)>& due) const {
    std::vector<QuoteJob> jobs;
    for (CoinsPair pair : pairs) {
        if (pair_table_.count(pair) == 0) {
            continue;
        }
        for (const std::shared_ptr<IExchangeProvider>& provider : providers_) {
            // A provider without an entry for the pair would answer at once without a request.
            if (!provider->Serves(pair)) {
                continue;
            }
            QuoteJob job{pair, provider, std::nullopt};
            if (!due || due(job)) {
                jobs.push_back(std::move(job));
            }
        }
    }
    // Every request is in flight at once and the loop wakes the thread only for the replies;
    // the network manager spreads them over its connections to each exchange.
    QEventLoop loop;
    // Starts at the full count, so callbacks that run at once cannot reach zero while jobs are
    // still to be started. The vector must not grow from here on, as the callbacks keep pointers
    // to its elements.
    size_t left = jobs.size();
    for (QuoteJob& job : jobs) {
        if (aborting_.load()) {
            --left;
            continue;
        }
        job.provider->RequestMarketData(job.pair, manager, [&, job = &job](std::optional<MarketData> quote) {
            job->quote = std::move(quote);
            if (--left == 0) {
                loop.quit();
            }
        });
    }
    // If every job ended during the loop above, quit() has already been spent and exec() would not
    // return. After an abort, the replies already sent are ended from inside this loop.
    if (left > 0) {
        loop.exec();
    }
    return jobs;
}

// Reduces one pair's quotes to a single rate, or 0 without settings or a usable quote. Each
// exchange counts with the middle of its bid and ask: 99 and 101 give 100.
double IndexService::RateFromQuotes(CoinsPair pair, const std::vector<QuoteJob>& jobs) const {
    const auto settings = pair_table_.find(pair);
    if (settings == pair_table_.end()) {
        return 0;
    }
    std::vector<double> rates;
    for (const QuoteJob& job : jobs) {
        const std::optional<MarketData>& data = job.quote;
        // Written as !(x > 0) to drop NaN as well as the zero that Divide returns for an unusable
        // divisor.
        if (job.pair != pair || !data || !(data->last_bid > 0) || !(data->last_ask > 0)) {
            continue;
        }
        VLOG_VERBOSE(log::IndexService) << job.provider->GetName() << ": " << data->ToString();
        rates.push_back((data->last_bid + data->last_ask) * 0.5);
    }
    const double medium = GetMediumRate(rates, settings->second.tolerance);
    const double scale = std::pow(10.0, settings->second.precision);
    // Rounds half up to the pair's precision: 1.23456 with 4 decimals becomes 12345.6, plus 0.5
    // and floored 12346, and so 1.2346.
    return std::floor(scale * medium + 0.5) / scale;
}

// Asks on the calling thread through a manager of its own and waits for the replies. It ignores
// the backoff and leaves the registry alone, so subscribers hear nothing of the result.
double IndexService::GetCoinRate(CoinsPair pair) const {
    QNetworkAccessManager manager;
    return RateFromQuotes(pair, AskProviders({pair}, manager));
}

// The mean of the rates after each is pulled into a band around the median, so one stray exchange
// cannot move the index far. With 100, 101 and 150 and a tolerance of 0.01 the band is 99.99 to
// 102.01; 150 counts as 102.01 and the result is about 101.003, where a plain mean gives 117.
double IndexService::GetMediumRate(const std::vector<double>& rates, double tolerance) {
    if (rates.empty()) {
        return 0;
    }
    std::vector<double> sorted = rates;
    std::sort(sorted.begin(), sorted.end());
    const size_t middle = sorted.size() / 2;
    // An even count has no middle element, so the two around the centre are averaged: indexes 1
    // and 2 out of four.
    const double median = sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) * 0.5;
    const double minRate = (1 - tolerance) * median;
    const double maxRate = (1 + tolerance) * median;
    VLOG_VERBOSE(log::IndexService) << "median_rate(" << median << "), min_rate(" << minRate << "), max_rate("
                                    << maxRate << ")";
    double sum = 0;
    for (double rate : rates) {
        sum += rate <= minRate ? minRate : (rate > maxRate ? maxRate : rate);
    }
    // Outliers are clamped and not removed, so the divisor stays the full count.
    return sum / double(rates.size());
}

// The name must match exactly, as in "XMR/BTC". The table is filled by Init, so nothing is found
// before that.
std::optional<CoinsPair> IndexService::FindPair(const std::string& name) const {
    const auto found = name_table_.find(name);
    if (found == name_table_.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The signal carries only the codes, and the rate is read from the registry now. If several
// updates were queued, each delivers the latest rate.
void IndexService::OnCoinsPairUpdated(QString base, QString quote) {
    const std::string name = PairName(base.toStdString(), quote.toStdString());
    VLOG_VERBOSE(log::IndexService) << "IndexService::OnCoinsPairUpdated(" << name << ")";
    const std::optional<CoinsPair> pair = FindPair(name);
    if (!pair) {
        return;
    }
    utils::LockGuard registry(registry_lock_);
    const auto state = registry_.find(*pair);
    if (state == registry_.end()) {
        return;
    }
    // One copy is shared by all subscribers of this round; later cycles change the registry's
    // record, not this one.
    const auto info = std::make_shared<CoinsPairInfo>(state->second.info);
    for (const auto& [id, callback] : state->second.subscribers) {
        // Calling an empty std::function throws, so an empty callback is passed over. Its
        // subscription still counts and keeps the pair being asked.
        if (callback) {
            callback(info);
        }
    }
}

// Does not call back at once: the first call comes with the next change of the rate. A pair
// subscribed before keeps its record and last rate, which FindCoinsPairInfo can read meanwhile.
int64_t IndexService::SubscribeCoinRate(CoinsPair pair, CoinRateCallback callback) {
    utils::LockGuard registry(registry_lock_);
    const int64_t id = next_subscription_id_.fetch_add(1);
    auto [state, added] = registry_.try_emplace(pair);
    if (added) {
        state->second.info.pair = pair;
    }
    state->second.subscribers.emplace(int32_t(id), std::move(callback));
    VLOG_VERBOSE(log::IndexService) << "SubscribeCoinRate(" << CoinsPairText(pair) << ") = " << id;
    return id;
}

// Gives -1 for a name that FindPair does not know, and nothing is registered then.
int64_t IndexService::SubscribeCoinRate(const std::string& name, CoinRateCallback callback) {
    const std::optional<CoinsPair> pair = FindPair(name);
    if (!pair) {
        return -1;
    }
    return SubscribeCoinRate(*pair, std::move(callback));
}

// The pair's record and last rate remain after the last subscriber leaves. Callbacks run under the
// same lock, so a call from another thread waits for a round in progress, and the removed callback
// is not called after it returns.
void IndexService::UnsubscribeCoinRate(CoinsPair pair, int64_t id) {
    utils::LockGuard registry(registry_lock_);
    VLOG_VERBOSE(log::IndexService) << "UnsubscribeCoinRate(" << CoinsPairText(pair) << ", " << id << ")";
    const auto state = registry_.find(pair);
    if (state != registry_.end()) {
        state->second.subscribers.erase(int32_t(id));
    }
}

void IndexService::UnsubscribeCoinRate(const std::string& name, int64_t id) {
    if (const std::optional<CoinsPair> pair = FindPair(name)) {
        UnsubscribeCoinRate(*pair, id);
    }
}

// Empty for an unknown name and for a pair nobody has subscribed to yet. A record that is found
// may still have no rate, until a cycle has produced one.
std::optional<std::shared_ptr<CoinsPairInfo>> IndexService::FindCoinsPairInfo(const std::string& name) {
    const std::optional<CoinsPair> pair = FindPair(name);
    if (!pair) {
        return std::nullopt;
    }
    utils::LockGuard registry(registry_lock_);
    const auto state = registry_.find(*pair);
    if (state == registry_.end()) {
        return std::nullopt;
    }
    return std::make_shared<CoinsPairInfo>(state->second.info);
}

}  // namespace velkor::core::indexservice

#include "moc_IndexService.cpp"
