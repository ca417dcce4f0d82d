#include "core/orderservice_distributed/MatchGroupController.h"

#include "app/utils/DecimalUtils.h"
#include "app/utils/Log.h"
#include "app/utils/ThreadPool.h"
#include "core/coins/Coin.h"
#include "core/orderservice_distributed/CounterAgentMatchNegotiationController.h"
#include "core/orderservice_distributed/MatchCandidateValidator.h"
#include "core/orderservice_distributed/OwnMatchNegotiationController.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderJson.h"
#include "core/trades/Trade.h"

#include <nlohmann/json.hpp>

#include <thread>

namespace velkor::orderservice_distributed {

using core::orders::OrderAsset;
using core::orders::OrderPtr;

std::shared_ptr<MatchGroupController> MatchGroupController::Create(
    std::string orderId, thread_pool* taskPool, IP2pComSender* comSender, IOwnOrdersController* ownOrdersController,
    Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier, core::currencies::CurrencyPairPtr currencyPair,
    std::function<void(const std::string&)> removeCallback, DecisionCallback decisionCallback, NegotiationTimeouts timeouts) {
    VLOG_VERBOSE(log::OrderService) << "MatchGroupController::Create: Enter";
    std::shared_ptr<MatchGroupController> controller(new MatchGroupController(
        std::move(orderId), taskPool, comSender, ownOrdersController, stateChangeNotifier, std::move(currencyPair),
        std::move(removeCallback), std::move(decisionCallback), timeouts));
    VLOG_VERBOSE(log::OrderService) << "MatchGroupController::Create: Exit";
    return controller;
}

MatchGroupController::MatchGroupController(std::string orderId, thread_pool* taskPool, IP2pComSender* comSender,
                                           IOwnOrdersController* ownOrdersController,
                                           Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier,
                                           core::currencies::CurrencyPairPtr currencyPair,
                                           std::function<void(const std::string&)> removeCallback,
                                           DecisionCallback decisionCallback, NegotiationTimeouts timeouts)
    : orderId_(std::move(orderId)),
      taskPool_(taskPool),
      comSender_(comSender),
      ownOrdersController_(ownOrdersController),
      stateChangeNotifier_(stateChangeNotifier),
      currencyPair_(std::move(currencyPair)),
      removeCallback_(std::move(removeCallback)),
      decisionCallback_(std::move(decisionCallback)),
      timeouts_(timeouts) {}

void MatchGroupController::PushJob(Job job) {
    utils::LockGuard lock(queuesMutex_);
    jobQueue_.push_back(std::move(job));
    lockRetries_.store(0);
}

bool MatchGroupController::PopJob(Job& job) {
    utils::LockGuard lock(queuesMutex_);
    if (jobQueue_.empty()) {
        return false;
    }
    job = std::move(jobQueue_.front());
    jobQueue_.pop_front();
    return true;
}

bool MatchGroupController::HasJobs() {
    utils::LockGuard lock(queuesMutex_);
    return !jobQueue_.empty();
}

void MatchGroupController::ProcessMatchGroup(std::vector<MatchCandidate> candidates) {
    if (state_.load() == 2 || candidates.empty()) {
        return;
    }
    Job job;
    for (MatchCandidate& candidate : candidates) {
        job.push_back([this, candidate = std::move(candidate)] {
            OwnMatchNegotiationController negotiation(candidate, comSender_, ownOrdersController_,
                                                      stateChangeNotifier_, timeouts_);
            negotiation.SetOnFinished(
                [this](std::optional<MatchCandidate> result) { OnNegotiationFinished(std::move(result)); });
            negotiation.Start();
        });
    }
    PushJob(std::move(job));
    ScheduleNextJob();
}

ConfirmationState MatchGroupController::ProcessCounterAgentMatch(MatchCandidate candidate) {
    VLOG_VERBOSE(log::OrderService) << "MatchGroupController::ProcessCounterAgentMatch: Enter";
    if (state_.load() == 2) {
        return ConfirmationState::Rejected;
    }
    ConfirmationState result = ConfirmationState::Queued;
    int32_t idle = 0;
    if (!activeJobs_.compare_exchange_strong(idle, 1)) {
        EnqueueCounterAgentMatchProcessing(std::move(candidate));
    } else {
        if (!HasJobs()) {
            result = ProcessCounterAgentMatchInstantly(std::move(candidate));
        } else {
            EnqueueCounterAgentMatchProcessing(std::move(candidate));
        }
        activeJobs_.fetch_sub(1);
    }
    ScheduleNextJob();
    VLOG_VERBOSE(log::OrderService) << "MatchGroupController::ProcessCounterAgentMatch: Exit";
    return result;
}

ConfirmationState MatchGroupController::ProcessCounterAgentMatchInstantly(MatchCandidate candidate) {
    VLOG_VERBOSE(log::OrderService) << "MatchGroupController::ProcessCounterAgentMatchInstantly: Enter";
    if (!ownOrdersController_->Lock(orderId_)) {
        return ConfirmationState::Rejected;
    }
    const OrderPtr current =
        candidate.makerOrder ? ownOrdersController_->GetOrder(candidate.makerOrder->GetId()) : nullptr;
    if (!current) {
        ownOrdersController_->Unlock(orderId_);
        return ConfirmationState::Rejected;
    }
    // Judged and traded as the own order is now, never as the proposer describes it: its price
    // and remaining amount are this node's to state.
    candidate.makerOrder = current;
    if (!MatchCandidateValidator(candidate, currencyPair_).Validate()) {
        ownOrdersController_->Unlock(orderId_);
        VLOG_VERBOSE(log::OrderService) << "MatchGroupController::ProcessCounterAgentMatchInstantly: Exit";
        return ConfirmationState::Rejected;
    }
    MakeTrade(candidate);
    {
        utils::LockGuard lock(queuesMutex_);
        confirmedMatchQueue_.push_back(std::move(candidate));
    }
    ProcessConfirmedOrder();
    return ConfirmationState::Confirmed;
}

void MatchGroupController::EnqueueCounterAgentMatchProcessing(MatchCandidate candidate) {
    // Told "queued", the proposer waits for the outcome only so long and then gives the match up
    // for good: confirmed after that, the match would trade the order into a swap nobody runs.
    // Half of the wait is left for the way of the answer and of the outcome.
    const auto lastStart = std::chrono::steady_clock::now() + timeouts_.notificationWait / 2;
    PushJob({[this, candidate = std::move(candidate), lastStart]() mutable {
        const std::string id = candidate.id;
        CounterAgentMatchNegotiationController negotiation(std::move(candidate), comSender_, ownOrdersController_,
                                                           currencyPair_);
        negotiation.SetOnFinished([this, &id](std::optional<MatchCandidate> result) {
            if (decisionCallback_) {
                decisionCallback_(id, result ? ConfirmationState::Confirmed : ConfirmationState::Rejected);
            }
            OnNegotiationFinished(std::move(result));
        });
        if (std::chrono::steady_clock::now() > lastStart) {
            VLOG_WARN(velkor::log::OrderService) << "Refused queued match " << id
                                                 << ": its proposer no longer waits for the outcome";
            negotiation.Process(CounterAgentMatchNegotiationController::Event::Rejected);
        } else {
            negotiation.Start();
        }
    }});
}

void MatchGroupController::OnNegotiationFinished(std::optional<MatchCandidate> result) {
    if (result) {
        MakeTrade(*result);
        utils::LockGuard lock(queuesMutex_);
        confirmedMatchQueue_.push_back(std::move(*result));
    }
    if (activeJobs_.fetch_sub(1) != 2) {
        return;
    }
    // The last negotiation of the batch settles it.
    bool anyConfirmed = false;
    {
        utils::LockGuard lock(queuesMutex_);
        anyConfirmed = !confirmedMatchQueue_.empty();
    }
    if (anyConfirmed) {
        ProcessConfirmedOrder();
    } else {
        ownOrdersController_->Unlock(orderId_);
    }
    activeJobs_.fetch_sub(1);
    ScheduleNextJob();
}

void MatchGroupController::ScheduleNextJob() {
    if (!HasJobs()) {
        return;
    }
    int32_t idle = 0;
    if (!activeJobs_.compare_exchange_strong(idle, 1)) {
        return;
    }
    {
        utils::LockGuard lock(queuesMutex_);
        confirmedMatchQueue_.clear();
    }
    // A filled order cannot be locked any more: its queued jobs never run, and the peers waiting
    // on them end by their own time-outs.
    if (!ownOrdersController_->Lock(orderId_)) {
        activeJobs_.fetch_sub(1);
        RetryWhileSending();
        return;
    }
    lockRetries_.store(0);
    Job job;
    if (!PopJob(job) || job.empty()) {
        ownOrdersController_->Unlock(orderId_);
        activeJobs_.fetch_sub(1);
        return;
    }
    // Every task is counted before the first one can finish, so only the real last one settles.
    activeJobs_.fetch_add(static_cast<int32_t>(job.size()));
    // Queued tasks reach the controller through a plain pointer, so a job that never runs (its
    // order filled or gone) does not keep the controller alive; a running one holds it here.
    for (Task& task : job) {
        taskPool_->submit([self = shared_from_this(), task = std::move(task)] { task(); });
    }
}

void MatchGroupController::RetryWhileSending() {
    // An order that still exists but cannot be locked is being sent: its placement or amendment
    // holds it for the send, and the echo of that notification, which started this matching, can
    // come back before the send has returned. No other trigger may ever come for the queued job,
    // so it is tried again once the send is over; a lock that outlasts any send ends the tries.
    if (ownOrdersController_->GetOrder(orderId_) == nullptr || lockRetries_.fetch_add(1) >= kLockRetries) {
        return;
    }
    taskPool_->submit([self = shared_from_this()] {
        std::this_thread::sleep_for(kLockRetryPause);
        self->ScheduleNextJob();
    });
}

void MatchGroupController::MakeTrade(const MatchCandidate& candidate) {
    VLOG_VERBOSE(log::OrderService) << "MatchGroupController::MakeTrade : Enter";
    const OrderAsset& makerAlpha = candidate.makerOrder->GetAlphaAsset();
    const OrderAsset& makerBeta = candidate.makerOrder->GetBetaAsset();
    // The maker's price, which the validator held the proposed price to; on the maker's node the
    // maker order is the own order as it is now.
    const float100_t betaAmount = candidate.matchAmount * candidate.makerOrder->GetPrice();
    OrderAsset alpha(makerAlpha.coin_uid, makerAlpha.coin_code, candidate.matchAmount, candidate.matchAmount,
                     makerAlpha.lot_size);
    OrderAsset beta(makerBeta.coin_uid, makerBeta.coin_code, betaAmount, betaAmount, makerBeta.lot_size);
    auto trade = std::make_shared<core::trades::Trade>(candidate.id, std::move(alpha), std::move(beta),
                                                       candidate.makerOrder, candidate.takerOrder);
    if (auto* listener = GetListener()) {
        listener->OnNewTrade(std::move(trade));
    }
    VLOG_VERBOSE(log::OrderService) << "MatchGroupController::MakeTrade : Exit";
}

void MatchGroupController::ProcessConfirmedOrder() {
    std::vector<MatchCandidate> confirmed;
    {
        utils::LockGuard lock(queuesMutex_);
        confirmed.swap(confirmedMatchQueue_);
    }
    VLOG_VERBOSE(log::OrderService)
        << "MatchGroupController::ProcessConfirmedOrder : Enter, confirmedMatchQueue_.size(): "
        << std::to_string(confirmed.size());
    if (confirmed.empty()) {
        ownOrdersController_->Unlock(orderId_);
        return;
    }
    const MatchCandidate& first = confirmed.front();
    const OrderPtr own =
        first.makerOrder && first.makerOrder->GetId() == orderId_ ? first.makerOrder : first.takerOrder;
    float100_t total = 0;
    for (const MatchCandidate& candidate : confirmed) {
        total += candidate.matchAmount;
    }
    const float100_t price = first.makerOrder ? first.makerOrder->GetPrice() : first.matchPrice;
    const OrderAsset& alpha = own->GetAlphaAsset();
    const OrderAsset& beta = own->GetBetaAsset();
    const auto precision = static_cast<uint32_t>(currencyPair_ ? currencyPair_->amount_precision : 0);
    // A total at or above what is left fills the order; a remaining amount never goes negative.
    if (velkor::utils::DecimalEqual(total, alpha.current_amount, precision) || total > alpha.current_amount) {
        if (total > alpha.current_amount && !velkor::utils::DecimalEqual(total, alpha.current_amount, precision)) {
            VLOG_ERROR(velkor::log::OrderService) << "Matches of order " << orderId_ << " exceed its remaining amount";
        }
        state_.store(2);
        ownOrdersController_->DeleteAndUnlock(orderId_);
        if (removeCallback_) {
            removeCallback_(orderId_);
        }
    } else {
        OrderAsset newAlpha = alpha;
        newAlpha.current_amount = alpha.current_amount - total;
        OrderAsset newBeta = beta;
        newBeta.current_amount = beta.current_amount - float100_t(total * price);
        if (!(newBeta.current_amount > 0)) {
            // Matches at better prices than the order's own can use up the quote side before
            // the base side: what is left is then priced at the order's own price.
            newBeta.current_amount = newAlpha.current_amount * own->GetPrice();
        }
        nlohmann::json alphaJson;
        nlohmann::json betaJson;
        to_json(alphaJson, newAlpha);
        to_json(betaJson, newBeta);
        const OrderPtr amended(own->Clone({{"alpha_asset", alphaJson}, {"beta_asset", betaJson}}));
        ownOrdersController_->AmendAndUnlock(orderId_, amended);
    }
    VLOG_VERBOSE(log::OrderService) << "MatchGroupController::ProcessConfirmedOrder : Exit";
}

}  // namespace velkor::orderservice_distributed
