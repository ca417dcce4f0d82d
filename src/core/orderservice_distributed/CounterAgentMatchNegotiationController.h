#pragma once

#include "core/currencies/CurrencyPair.h"
#include "core/orderservice_distributed/AbstractMatchNegotiationController.h"
#include "core/orderservice_distributed/NegotiationState.h"
#include "core/orderservice_distributed/NegotiationStateMachine.h"


namespace velkor::orderservice_distributed {

// The maker's side of a match it answered "queued": judges the candidate again against the
// present own order and tells the proposer the outcome.
//
//   initial --start_processing / validate, post confirmed or rejected--> pending
//   initial --rejected / tell "rejected", finish empty-----------------> done
//   pending --confirmed / tell "confirmed", finish with candidate------> done
//   pending --rejected / tell "rejected", finish empty-----------------> done
//
// Any other (state, event) pair is ignored; done is terminal. Destroyed while pending, it tells
// the proposer "rejected".
class CounterAgentMatchNegotiationController : public AbstractMatchNegotiationController {
public:
    enum class Event { StartProcessing, Confirmed, Rejected };

    CounterAgentMatchNegotiationController(MatchCandidate candidate, IP2pComSender* comSender,
                                           IOwnOrdersController* ownOrdersController,
                                           core::currencies::CurrencyPairPtr currencyPair);
    ~CounterAgentMatchNegotiationController() override;

    void Start() override;
    void Process(Event event);
    NegotiationState GetState() const;

private:
    void Validate();
    void Confirm();
    void Reject();
    void Tell(ConfirmationState state);

    core::currencies::CurrencyPairPtr currencyPair_;
    NegotiationStateMachine<Event> fsm_;
};

}  // namespace velkor::orderservice_distributed
