/*
 * Runs one match proposal as a state machine whose table is set up in the constructor. Start
 * checks that the own order is still current and then feeds StartProcessing, whose action sends
 * the request and blocks for the answer. That answer becomes the next event, and a queued one
 * leads to a second blocking wait, this time on the state provider. Start therefore occupies its
 * thread for up to both timeouts.
 */
#include "core/orderservice_distributed/OwnMatchNegotiationController.h"

#include "app/utils/Log.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderJson.h"

namespace velkor::orderservice_distributed {

using OwnState = NegotiationState;
using OwnEvent = OwnMatchNegotiationController::Event;

OwnMatchNegotiationController::OwnMatchNegotiationController(
    MatchCandidate candidate, IP2pComSender* comSender, IOwnOrdersController* ownOrdersController,
    Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier, NegotiationTimeouts timeouts)
    : AbstractMatchNegotiationController(std::move(candidate), comSender, ownOrdersController),
      stateChangeNotifier_(stateChangeNotifier),
      stateProvider_(candidate_),
      timeouts_(timeouts),
      fsm_("OwnMatchStateMachine",
           {
               {OwnState::Initial, OwnEvent::StartProcessing, OwnState::Pending, [this] { SendConfirmationRequest(); }},
               {OwnState::Initial, OwnEvent::Rejected, OwnState::Done, [this] { Finish(std::nullopt); }},
               {OwnState::Pending, OwnEvent::Confirmed, OwnState::Done, [this] { Finish(candidate_); }},
               {OwnState::Pending, OwnEvent::Queued, OwnState::Pending, [this] { RecheckStatus(); }},
               {OwnState::Pending, OwnEvent::Rejected, OwnState::Done, [this] { Finish(std::nullopt); }},
               {OwnState::Pending, OwnEvent::Timeout, OwnState::Done, [this] { Finish(std::nullopt); }},
           }) {
    // Registered from the start, so a notification that comes before the answer "queued" is kept.
    if (stateChangeNotifier_ != nullptr) {
        // The notifier gets the address of a member, so this object must stay in place until the
        // destructor unregisters it.
        stateChangeNotifier_->RegisterListener(&stateProvider_);
    }
}

OwnMatchNegotiationController::~OwnMatchNegotiationController() {
    if (stateChangeNotifier_ != nullptr) {
        // The destructor body runs before the members are destroyed, so the provider is
        // unregistered while it still exists.
        stateChangeNotifier_->UnregisterListener(&stateProvider_);
    }
}

// Can still be Pending after Start has returned, when the last answer decided nothing.
NegotiationState OwnMatchNegotiationController::GetState() const {
    return fsm_.State();
}

void OwnMatchNegotiationController::Process(Event event) {
    fsm_.Process(event);
}

void OwnMatchNegotiationController::Start() {
    const core::orders::OrderPtr current =
        candidate_.takerOrder && ownOrdersController_ ? ownOrdersController_->GetOrder(candidate_.takerOrder->GetId())
                                                      : nullptr;
    // The own order changed or went since the match was computed: the candidate is stale.
    if (core::orders::OrdersNotEqual(current, candidate_.takerOrder)) {
        // This moves the machine to Done, where the StartProcessing event below has no row and is
        // ignored, so no request goes out.
        Process(OwnEvent::Rejected);
    }
    Process(OwnEvent::StartProcessing);
    // An answer that decided nothing (a notification "queued" or an unset state) ends the
    // negotiation empty, so that the order it holds is released.
    Finish(std::nullopt);
}

// Reports its outcome as events. Timeout and Confirmed have rows only from Pending, so they take
// effect only once the machine has left Initial.
void OwnMatchNegotiationController::SendConfirmationRequest() {
    try {
        const std::string address = candidate_.makerOrder ? candidate_.makerOrder->GetMaker().network_address : "";
        std::future<MatchAnswer> future = comSender_->RequestMatchConfirmation(address, candidate_);
        // Validity is tested first because waiting on a future without shared state is undefined.
        if (!future.valid() || future.wait_for(timeouts_.answerWait) != std::future_status::ready) {
            fsm_.Process(OwnEvent::Timeout);
            return;
        }
        const MatchAnswer answer = future.get();
        // An answer that carries another candidate's id counts as a rejection, even if it says
        // Confirmed.
        if (answer.first != candidate_.id) {
            fsm_.Process(OwnEvent::Rejected);
            return;
        }
        ProcessDecision(answer.second, true);
    } catch (const std::exception& e) {
        VLOG_WARN(log::OrderService)
            << "OwnMatchNegotiationController::SendConfirmationRequest: exception caught: " << e.what();
        // A failed request or an exception stored in the future ends like a missing answer, so
        // Start does not throw for it.
        fsm_.Process(OwnEvent::Timeout);
    }
}

// For example, a first answer Queued posts an event and leads to RecheckStatus. If the
// notification then says Queued too, queuedCounts is false, nothing is posted, and Start ends the
// negotiation empty instead of waiting again.
void OwnMatchNegotiationController::ProcessDecision(ConfirmationState state, bool queuedCounts) {
    if (state == ConfirmationState::Confirmed) {
        fsm_.Process(OwnEvent::Confirmed);
    } else if (state == ConfirmationState::Rejected) {
        fsm_.Process(OwnEvent::Rejected);
    } else if (state == ConfirmationState::Queued && queuedCounts) {
        fsm_.Process(OwnEvent::Queued);
    }
}

// Action of the Queued event. It has its own time limit, separate from the one for the direct
// answer.
void OwnMatchNegotiationController::RecheckStatus() {
    try {
        std::future<ConfirmationState> future = stateProvider_.GetFuture();
        if (future.wait_for(timeouts_.notificationWait) != std::future_status::ready) {
            fsm_.Process(OwnEvent::Timeout);
            return;
        }
        ProcessDecision(future.get(), false);
    } catch (const std::exception& e) {
        VLOG_WARN(log::OrderService) << "OwnMatchNegotiationController::RecheckStatus: exception caught: "
            << e.what();
        fsm_.Process(OwnEvent::Timeout);
    }
}

}  // namespace velkor::orderservice_distributed
