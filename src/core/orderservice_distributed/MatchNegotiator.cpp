/*
 * Turns proposed matches, both those found for an own order and those a peer asks about, into work
 * for the group controller of the own order concerned. Found candidates go straight to that
 * controller; a peer's request first passes Decide, which checks the asker, looks the match id up
 * in decisions_ and only then lets the controller judge it. Controllers report back through
 * callbacks that update decisions_ or drop the group, and trades return through OnNewTrade. The
 * two maps have separate mutexes, and no method here takes one while holding the other.
 */
#include "core/orderservice_distributed/MatchNegotiator.h"

#include "app/utils/Log.h"
#include "app/utils/ThreadPool.h"
#include "core/coins/Coin.h"
#include "core/orders/IOrder.h"
#include "core/trades/ITrade.h"

#include <sstream>

namespace velkor::orderservice_distributed {

namespace {
// Refusals are remembered long enough to cover a replay of the relay's recent history; a
// confirmation is kept for good, as its trade is.
constexpr auto kDecisionMemory = std::chrono::hours(1);

// Fixes what a match id stands for, so that Decide can tell a repeated request from a new match
// under an old id. Orders M1 and T1 with amount 2 at price 5 give "M1 T1 2 5". Both orders must be
// non-null, and the separators keep the text from ever being empty.
std::string Terms(const MatchCandidate& candidate) {
    std::ostringstream text;
    text << candidate.makerOrder->GetId() << ' ' << candidate.takerOrder->GetId() << ' '
         << candidate.matchAmount.str() << ' ' << candidate.matchPrice.str();
    return text.str();
}
}  // namespace

MatchNegotiator::MatchNegotiator(IP2pComSender* comSender, IOwnOrdersController* ownOrdersController,
                                 Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier,
                                 core::currencies::CurrencyPairsPtr currencyPairs,
                                 NegotiationTimeouts timeouts, TradeIdTaken tradeIdTaken)
    : comSender_(comSender),
      ownOrdersController_(ownOrdersController),
      stateChangeNotifier_(stateChangeNotifier),
      currencyPairs_(std::move(currencyPairs)),
      timeouts_(timeouts),
      tradeIdTaken_(std::move(tradeIdTaken)),
      taskPool_(std::make_unique<thread_pool>(0)) {}

MatchNegotiator::~MatchNegotiator() {
    // The order of these steps matters: a running decision can still create a controller and use
    // the pool, so decisions end first. Negotiations on the pool may still report trades, so the
    // listeners are cleared last.
    decisionThreads_.WaitForAll();
    {
        utils::LockGuard lock(controllersMutex_);
        controllers_.clear();
    }
    taskPool_->wait_for_tasks();
    taskPool_.reset();
    ClearListeners();
}

std::shared_ptr<MatchGroupController> MatchNegotiator::FindOrCreateController(const core::orders::OrderPtr& order) {
    VLOG_VERBOSE(log::OrderService) << "MatchNegotiator::InvokeFromControllerById: Enter";
    utils::LockGuard lock(controllersMutex_);
    // Lookup and creation share one lock, so two threads asking for the same order get the same
    // controller. The returned shared_ptr keeps it alive for the caller even if
    // RemoveMatchGroupController erases the entry meanwhile.
    auto& slot = controllers_[order->GetId()];
    if (!slot) {
        const auto pair = currencyPairs_ ? currencyPairs_->Find(order->GetAlphaAsset().coin_uid,
                                                                order->GetBetaAsset().coin_uid)
                                         : nullptr;
        slot = MatchGroupController::Create(
            order->GetId(), taskPool_.get(), comSender_, ownOrdersController_, stateChangeNotifier_, pair,
            [this](const std::string& id) { RemoveMatchGroupController(id); },
            [this](const std::string& id, ConfirmationState state) { RecordDecision(id, state); }, timeouts_);
        slot->SetListener(this);
    }
    VLOG_VERBOSE(log::OrderService) << "MatchNegotiator::InvokeFromControllerById: Before main call";
    return slot;
}

void MatchNegotiator::OnMatchCandidatesCreated(std::vector<MatchCandidate> candidates) {
    if (candidates.empty() || !candidates.front().takerOrder) {
        return;
    }
    // A match is the normal course of an order: an info line naming the orders, not a warning.
    for (const MatchCandidate& candidate : candidates) {
        VLOG_INFO(velkor::log::OrderService)
            << "Match candidate: maker order " << (candidate.makerOrder ? candidate.makerOrder->GetId() : "-")
            << ", taker order " << (candidate.takerOrder ? candidate.takerOrder->GetId() : "-") << ", amount "
            << candidate.matchAmount << " at " << candidate.matchPrice;
    }
    // Copied out before the vector is moved away. The whole batch goes to the controller of the
    // first candidate's taker, so a batch must concern a single own order.
    const core::orders::OrderPtr own = candidates.front().takerOrder;
    FindOrCreateController(own)->ProcessMatchGroup(std::move(candidates));
}

void MatchNegotiator::OnMatchConfirmationRequest(const std::string& senderAddress, const MatchCandidate& candidate,
                                                 std::promise<MatchAnswer> result) {
    VLOG_VERBOSE(log::OrderService) << "MatchNegotiator::OnMatchConfirmationRequest: Enter (sender: "
        << senderAddress << ")";
    // Shared because both the task and the catch block below must be able to answer. The task
    // copies the sender and the candidate, as the caller's references may be gone when it runs.
    auto promise = std::make_shared<std::promise<MatchAnswer>>(std::move(result));
    try {
        decisionThreads_.Run([this, senderAddress, candidate, promise] {
            // Stays Rejected if Decide throws, so the asker still gets an answer.
            ConfirmationState state = ConfirmationState::Rejected;
            try {
                state = Decide(senderAddress, candidate);
            } catch (const std::exception& e) {
                VLOG_ERROR(velkor::log::OrderService) << "Deciding match " << candidate.id << " failed: " << e.what();
            }
            promise->set_value({candidate.id, state});
            VLOG_VERBOSE(log::OrderService)
                << "MatchNegotiator::OnMatchConfirmationRequest::lambda: result is set to " << ToText(state);
        });
    } catch (const std::exception& e) {
        // Reached when the task could not be started; without this the asker would find a broken
        // promise instead of a refusal.
        promise->set_value({candidate.id, ConfirmationState::Rejected});
    }
    VLOG_VERBOSE(log::OrderService) << "MatchNegotiator::OnMatchConfirmationRequest: Exit";
}

ConfirmationState MatchNegotiator::Decide(const std::string& senderAddress, MatchCandidate candidate) {
    if (!candidate.makerOrder || !candidate.takerOrder) {
        return ConfirmationState::Rejected;
    }
    // Only the node whose order is the taker may ask: anyone else would trade in its name.
    if (senderAddress.empty() || candidate.takerOrder->GetMaker().network_address != senderAddress) {
        VLOG_WARN(velkor::log::OrderService) << "Refused match " << candidate.id << " asked by " << senderAddress
                                             << " for an order of another node";
        return ConfirmationState::Rejected;
    }
    // Only the id is taken from the request: the controller is chosen by the order as stored here.
    const core::orders::OrderPtr own = ownOrdersController_->GetOrder(candidate.makerOrder->GetId());
    if (!own) {
        return ConfirmationState::Rejected;
    }
    {
        utils::LockGuard lock(decisionsMutex_);
        const auto now = std::chrono::steady_clock::now();
        // Old entries are dropped only when a request gets this far. A refusal recorded at 10:00
        // is gone for a request at 11:01, while a confirmation of the same age remains.
        for (auto it = decisions_.begin(); it != decisions_.end();) {
            const bool forget =
                it->second.state != ConfirmationState::Confirmed && now - it->second.at > kDecisionMemory;
            it = forget ? decisions_.erase(it) : std::next(it);
        }
        const std::string terms = Terms(candidate);
        // Reserves the id as Unset before the lock is released. A second copy arriving during the
        // decision finds the entry and is told Queued, so the match is not negotiated twice.
        const auto [entry, inserted] =
            decisions_.try_emplace(candidate.id, Decision{ConfirmationState::Unset, now, terms});
        if (!inserted) {
            // The id of another match: whatever was decided on it, this one is not it.
            if (entry->second.terms != terms) {
                VLOG_WARN(velkor::log::OrderService) << "Refused match " << candidate.id
                                                     << ": the id was asked about with other terms";
                return ConfirmationState::Rejected;
            }
            // Asked before: the same answer again (still deciding reads as queued).
            return entry->second.state == ConfirmationState::Unset ? ConfirmationState::Queued : entry->second.state;
        }
    }
    // Kept because the candidate is moved into the controller below.
    const std::string matchId = candidate.id;
    // A trade of this id may have been made before this run, or before the memory above: a second
    // one would replace its swap record and take its amount from the own order once more.
    if (tradeIdTaken_ && tradeIdTaken_(matchId)) {
        VLOG_WARN(velkor::log::OrderService) << "Refused match " << matchId << ": a trade of that id exists";
        // Replaces the reserved Unset; otherwise a repeat of this request would be told Queued
        // although nothing is running.
        RecordDecision(matchId, ConfirmationState::Rejected);
        return ConfirmationState::Rejected;
    }
    // Called without decisionsMutex_, since the controller's callback takes that mutex in
    // RecordDecision.
    const ConfirmationState state = FindOrCreateController(own)->ProcessCounterAgentMatch(std::move(candidate));
    {
        utils::LockGuard lock(decisionsMutex_);
        Decision& decision = decisions_[matchId];
        // A queued match may already have been settled by its negotiation meanwhile.
        if (!(state == ConfirmationState::Queued && decision.state != ConfirmationState::Unset)) {
            decision.state = state;
        }
        decision.at = std::chrono::steady_clock::now();
    }
    // The asker is still told Queued in that case; a repeated request reads the settled state.
    return state;
}

// Handed to every controller as its callback. An existing entry keeps its terms, an unknown id
// gets a new entry without any, and the hour of memory starts again.
void MatchNegotiator::RecordDecision(const std::string& matchId, ConfirmationState state) {
    utils::LockGuard lock(decisionsMutex_);
    Decision& decision = decisions_[matchId];
    decision.state = state;
    decision.at = std::chrono::steady_clock::now();
}

void MatchNegotiator::OnNewTrade(core::trades::TradePtr trade) {
    NotifyListeners([&](INewTradeListener& listener) { listener.OnNewTrade(trade); });
}

// Leaves decisions_ alone, so repeated requests for the order's matches keep their answers. An
// unknown id is ignored.
void MatchNegotiator::RemoveMatchGroupController(const std::string& orderId) {
    utils::LockGuard lock(controllersMutex_);
    controllers_.erase(orderId);
}

size_t MatchNegotiator::GroupCount() const {
    utils::LockGuard lock(controllersMutex_);
    return controllers_.size();
}

}  // namespace velkor::orderservice_distributed
