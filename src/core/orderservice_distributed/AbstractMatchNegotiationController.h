#pragma once

#include "core/orderservice_distributed/IOwnOrdersController.h"
#include "core/orderservice_distributed/IP2pComSender.h"
#include "core/orderservice_distributed/MatchCandidate.h"

#include <functional>
#include <optional>

namespace velkor::orderservice_distributed {

// One negotiation of one candidate, run to its end inside Start on the calling thread; its only
// result is one call of the completion: the candidate when the match is confirmed, empty
// otherwise.
class AbstractMatchNegotiationController {
public:
    using Completion = std::function<void(std::optional<MatchCandidate>)>;

    AbstractMatchNegotiationController(MatchCandidate candidate, IP2pComSender* comSender,
                                       IOwnOrdersController* ownOrdersController);
    virtual ~AbstractMatchNegotiationController() = default;

    // Runs the negotiation; called once.
    virtual void Start() = 0;
    void SetOnFinished(Completion onFinished) { onFinished_ = std::move(onFinished); }
    bool IsFinished() const { return finished_; }

protected:
    // Calls the completion, once at most.
    void Finish(std::optional<MatchCandidate> result);

    MatchCandidate candidate_;
    IP2pComSender* comSender_;
    IOwnOrdersController* ownOrdersController_;

private:
    Completion onFinished_;
    bool finished_ = false;
};

}  // namespace velkor::orderservice_distributed
