#pragma once

#include "core/orderservice_distributed/AbstractMatchNegotiationController.h"
#include "core/orderservice_distributed/IMatchStateChangeNotificationListener.h"
#include "core/orderservice_distributed/MatchStateProvider.h"
#include "core/orderservice_distributed/NegotiationState.h"
#include "core/orderservice_distributed/NegotiationStateMachine.h"
#include "core/orderservice_distributed/NegotiationTimeouts.h"
#include "core/orderservice_distributed/Notifier.h"


namespace velkor::orderservice_distributed {

// The proposer's side of a match: asks the maker's node to confirm and waits for its answer
// and, after "queued", for its final notification.
//
//   initial --start_processing / send request--> pending
//   initial --rejected / finish empty----------> done
//   pending --confirmed / finish with candidate-> done
//   pending --queued / wait for notification---> pending
//   pending --rejected / finish empty----------> done
//   pending --timeout / finish empty-----------> done
//
// Any other (state, event) pair is ignored; done is terminal. A negotiation whose last answer
// decided nothing ends empty when Start returns.
class OwnMatchNegotiationController : public AbstractMatchNegotiationController {
public:
    enum class Event { StartProcessing, Queued, Confirmed, Rejected, Timeout };

    // Registers its state provider with `stateChangeNotifier` until it goes.
    OwnMatchNegotiationController(MatchCandidate candidate, IP2pComSender* comSender,
                                  IOwnOrdersController* ownOrdersController,
                                  Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier,
                                  NegotiationTimeouts timeouts = {});
    ~OwnMatchNegotiationController() override;

    void Start() override;
    // Feeds one event to the machine (events posted by its actions are handled before it returns).
    void Process(Event event);
    NegotiationState GetState() const;

private:
    void SendConfirmationRequest();
    void RecheckStatus();
    // Feeds a decision to the machine; "queued" only where it can still be waited on, and an
    // unset one not at all.
    void ProcessDecision(ConfirmationState state, bool queuedCounts);

    Notifier<IMatchStateChangeNotificationListener>* stateChangeNotifier_;
    MatchStateProvider stateProvider_;
    NegotiationTimeouts timeouts_;
    NegotiationStateMachine<Event> fsm_;
};

}  // namespace velkor::orderservice_distributed
