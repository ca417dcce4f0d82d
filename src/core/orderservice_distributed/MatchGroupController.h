#pragma once

#include "app/utils/ThreadSafety.h"

#include "core/currencies/CurrencyPair.h"
#include "core/orderservice_distributed/IMatchStateChangeNotificationListener.h"
#include "core/orderservice_distributed/INewTradeListener.h"
#include "core/orderservice_distributed/IOwnOrdersController.h"
#include "core/orderservice_distributed/IP2pComSender.h"
#include "core/orderservice_distributed/MatchCandidate.h"
#include "core/orderservice_distributed/NegotiationTimeouts.h"
#include "core/orderservice_distributed/Notifier.h"
#include "core/orderservice_distributed/SingleNotifier.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class thread_pool;

namespace velkor::orderservice_distributed {

// Serialises everything that happens to one own order while it is matched: the negotiations of
// the candidates found for it (the order is the taker), the peers' requests about it (the order
// is the maker), the trades of confirmed matches, and then the amendment or deletion of the order
// by what was traded. Whoever moves the busy counter from 0 to 1 owns the controller until it
// brings it back to 0; the order stays locked in the own-orders controller meanwhile.
class MatchGroupController : public std::enable_shared_from_this<MatchGroupController>,
                             public SingleNotifier<INewTradeListener> {
public:
    using Task = std::function<void()>;
    using Job = std::vector<Task>;
    // Told the final decision on a request that was answered "queued".
    using DecisionCallback = std::function<void(const std::string& matchId, ConfirmationState state)>;

    // The controller always lives in a shared pointer; `removeCallback` is called with the order
    // id once the order is filled. Everything passed in must outlive the controller.
    static std::shared_ptr<MatchGroupController> Create(
        std::string orderId, thread_pool* taskPool, IP2pComSender* comSender, IOwnOrdersController* ownOrdersController,
        Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier,
        core::currencies::CurrencyPairPtr currencyPair, std::function<void(const std::string&)> removeCallback,
        DecisionCallback decisionCallback = {}, NegotiationTimeouts timeouts = {});

    // Queues one job negotiating every candidate of the own order, in parallel.
    void ProcessMatchGroup(std::vector<MatchCandidate> candidates);
    // Decides a peer's request: at once (confirmed or rejected) when the controller is idle,
    // otherwise "queued" with a negotiation queued behind the running work.
    ConfirmationState ProcessCounterAgentMatch(MatchCandidate candidate);

    bool IsFilled() const { return state_.load() == 2; }

private:
    MatchGroupController(std::string orderId, thread_pool* taskPool, IP2pComSender* comSender,
                         IOwnOrdersController* ownOrdersController,
                         Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier,
                         core::currencies::CurrencyPairPtr currencyPair,
                         std::function<void(const std::string&)> removeCallback, DecisionCallback decisionCallback,
                         NegotiationTimeouts timeouts);

    ConfirmationState ProcessCounterAgentMatchInstantly(MatchCandidate candidate);
    void EnqueueCounterAgentMatchProcessing(MatchCandidate candidate);
    void OnNegotiationFinished(std::optional<MatchCandidate> result);
    void MakeTrade(const MatchCandidate& candidate);
    void ProcessConfirmedOrder();
    void ScheduleNextJob();
    // Schedules another try of the next job when the own order is held by a send.
    void RetryWhileSending();
    void PushJob(Job job);
    bool PopJob(Job& job);
    bool HasJobs();

    std::string orderId_;
    thread_pool* taskPool_;
    IP2pComSender* comSender_;
    IOwnOrdersController* ownOrdersController_;
    Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier_;
    core::currencies::CurrencyPairPtr currencyPair_;
    utils::Mutex queuesMutex_;
    std::deque<Job> jobQueue_ GUARDED_BY(queuesMutex_);
    std::vector<MatchCandidate> confirmedMatchQueue_ GUARDED_BY(queuesMutex_);
    std::function<void(const std::string&)> removeCallback_;
    DecisionCallback decisionCallback_;
    NegotiationTimeouts timeouts_;
    std::atomic<int32_t> activeJobs_{0};
    std::atomic<uint8_t> state_{0};
    // Tries since the order last could be locked; a send holds it for far less than all of them.
    static constexpr int32_t kLockRetries = 250;
    static constexpr std::chrono::milliseconds kLockRetryPause{20};
    std::atomic<int32_t> lockRetries_{0};
};

}  // namespace velkor::orderservice_distributed
