/*
 * Settles a queued match on the maker's side in one synchronous run. Start fetches the present own
 * order and posts the first event; the state machine's actions then validate, tell the proposer
 * the decision and finish the negotiation. Every way into Done passes through Confirm or Reject,
 * so the proposer's message and the completion go together.
 */
#include "core/orderservice_distributed/CounterAgentMatchNegotiationController.h"

#include "core/orders/IOrder.h"
#include "core/orderservice_distributed/MatchCandidateValidator.h"

namespace velkor::orderservice_distributed {

using CounterState = NegotiationState;
using CounterEvent = CounterAgentMatchNegotiationController::Event;

CounterAgentMatchNegotiationController::CounterAgentMatchNegotiationController(
    MatchCandidate candidate, IP2pComSender* comSender, IOwnOrdersController* ownOrdersController,
    core::currencies::CurrencyPairPtr currencyPair)
    : AbstractMatchNegotiationController(std::move(candidate), comSender, ownOrdersController),
      currencyPair_(std::move(currencyPair)),
      fsm_("CounterAgentMatchStateMachine",
           {
               {CounterState::Initial, CounterEvent::StartProcessing, CounterState::Pending, [this] { Validate(); }},
               {CounterState::Initial, CounterEvent::Rejected, CounterState::Done, [this] { Reject(); }},
               {CounterState::Pending, CounterEvent::Confirmed, CounterState::Done, [this] { Confirm(); }},
               {CounterState::Pending, CounterEvent::Rejected, CounterState::Done, [this] { Reject(); }},
           }) {}

// The derived members and the base's completion are still alive here, so Reject can send its
// message and run the completion from within the destructor. Whoever set the completion must keep
// what it uses alive until then.
CounterAgentMatchNegotiationController::~CounterAgentMatchNegotiationController() {
    // A negotiation that never settled tells the proposer "rejected" rather than nothing.
    if (GetState() == CounterState::Pending) {
        Process(CounterEvent::Rejected);
    }
}

NegotiationState CounterAgentMatchNegotiationController::GetState() const {
    return fsm_.State();
}

void CounterAgentMatchNegotiationController::Process(Event event) {
    fsm_.Process(event);
}

void CounterAgentMatchNegotiationController::Start() {
    const core::orders::OrderPtr current =
        candidate_.makerOrder && ownOrdersController_ ? ownOrdersController_->GetOrder(candidate_.makerOrder->GetId())
                                                      : nullptr;
    // With no own order to trade, the event goes straight from Initial to Done. Pending is never
    // entered, so the destructor does not send a second rejection.
    if (!current) {
        Process(CounterEvent::Rejected);
        return;
    }
    // Judge and trade the match by the own order as it is now, not as the proposer describes it.
    candidate_.makerOrder = current;
    Process(CounterEvent::StartProcessing);
}

// Runs as the action of StartProcessing and posts the verdict from inside it. Confirmed has a
// transition only out of Pending, so the machine must stand in Pending by the time it handles this
// event.
void CounterAgentMatchNegotiationController::Validate() {
    fsm_.Process(MatchCandidateValidator(candidate_, currencyPair_).Validate() ? CounterEvent::Confirmed
                                                                                : CounterEvent::Rejected);
}

void CounterAgentMatchNegotiationController::Tell(ConfirmationState state) {
    // The proposer is the maker of the candidate's taker order, so its address is taken from
    // there.
    const std::string address = candidate_.takerOrder ? candidate_.takerOrder->GetMaker().network_address : "";
    comSender_->NotifyMatchStateChange(address, MatchStateChange{candidate_.id, state});
}

// The proposer hears the decision before the completion runs; the completion gets the candidate
// with the own order that Start put in.
void CounterAgentMatchNegotiationController::Confirm() {
    Tell(ConfirmationState::Confirmed);
    Finish(candidate_);
}

void CounterAgentMatchNegotiationController::Reject() {
    Tell(ConfirmationState::Rejected);
    Finish(std::nullopt);
}

}  // namespace velkor::orderservice_distributed
