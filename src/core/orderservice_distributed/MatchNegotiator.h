#pragma once

#include "app/utils/ThreadSafety.h"

#include "core/currencies/CurrencyPairs.h"
#include "core/orderservice_distributed/DetachedTasks.h"
#include "core/orderservice_distributed/IMatchCandidateListener.h"
#include "core/orderservice_distributed/IMatchConfirmationRequestListener.h"
#include "core/orderservice_distributed/IMatchStateChangeNotificationListener.h"
#include "core/orderservice_distributed/INewTradeListener.h"
#include "core/orderservice_distributed/IOwnOrdersController.h"
#include "core/orderservice_distributed/IP2pComSender.h"
#include "core/orderservice_distributed/MatchGroupController.h"
#include "core/orderservice_distributed/Notifier.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class thread_pool;

namespace velkor::orderservice_distributed {

// The entry of both directions of match negotiation: hands the candidates found for an own order
// and the peers' requests about own orders to the group controller of that order, runs every
// negotiation on its task pool, and passes every trade on to its listeners. A request is answered
// only for a candidate whose taker order names the requesting node as maker, and a request that
// comes again (the relay delivering it twice) gets the earlier answer, never a second trade.
// The match id becomes the trade's id and is chosen by the proposer, so an id that a stored trade
// already has is refused, however long ago that trade was made.
class MatchNegotiator : public IMatchCandidateListener,
                        public IMatchConfirmationRequestListener,
                        public Notifier<INewTradeListener>,
                        public INewTradeListener {
public:
    // True when a trade of the id is stored, or when the store cannot tell.
    using TradeIdTaken = std::function<bool(const std::string& tradeId)>;

    // Without `tradeIdTaken` only the trades made since construction are known.
    MatchNegotiator(IP2pComSender* comSender, IOwnOrdersController* ownOrdersController,
                    Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier,
                    core::currencies::CurrencyPairsPtr currencyPairs, NegotiationTimeouts timeouts = {},
                    TradeIdTaken tradeIdTaken = {});
    // Waits for the decisions and negotiations still running (each ends by its time-outs).
    ~MatchNegotiator() override;

    void OnMatchCandidatesCreated(std::vector<MatchCandidate> candidates) override;
    // Decides on a thread of its own; the caller is never blocked.
    void OnMatchConfirmationRequest(const std::string& senderAddress, const MatchCandidate& candidate,
                                    std::promise<MatchAnswer> result) override;
    void OnNewTrade(core::trades::TradePtr trade) override;

    // Forgets the group controller of an own order (filled, or deleted by the user).
    void RemoveMatchGroupController(const std::string& orderId);
    // Number of own orders with a group controller.
    size_t GroupCount() const;

private:
    std::shared_ptr<MatchGroupController> FindOrCreateController(const core::orders::OrderPtr& order);
    ConfirmationState Decide(const std::string& senderAddress, MatchCandidate candidate);
    void RecordDecision(const std::string& matchId, ConfirmationState state);

    struct Decision {
        ConfirmationState state = ConfirmationState::Unset;
        std::chrono::steady_clock::time_point at;
        // The orders, amount and price asked about; empty for a decision learnt afterwards.
        std::string terms;
    };

    IP2pComSender* comSender_;
    IOwnOrdersController* ownOrdersController_;
    Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier_;
    core::currencies::CurrencyPairsPtr currencyPairs_;
    NegotiationTimeouts timeouts_;
    TradeIdTaken tradeIdTaken_;
    mutable utils::Mutex controllersMutex_;
    std::unordered_map<std::string, std::shared_ptr<MatchGroupController>> controllers_ GUARDED_BY(controllersMutex_);
    utils::Mutex decisionsMutex_;
    std::unordered_map<std::string, Decision> decisions_ GUARDED_BY(decisionsMutex_);
    std::unique_ptr<thread_pool> taskPool_;
    DetachedTasks decisionThreads_;
};

}  // namespace velkor::orderservice_distributed
