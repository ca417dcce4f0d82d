/*
 * Stores what a match negotiation works with and lets only the first Finish call report a result.
 */
#include "core/orderservice_distributed/AbstractMatchNegotiationController.h"

namespace velkor::orderservice_distributed {

AbstractMatchNegotiationController::AbstractMatchNegotiationController(MatchCandidate candidate,
                                                                       IP2pComSender* comSender,
                                                                       IOwnOrdersController* ownOrdersController)
    : candidate_(std::move(candidate)), comSender_(comSender), ownOrdersController_(ownOrdersController) {}

void AbstractMatchNegotiationController::Finish(std::optional<MatchCandidate> result) {
    if (finished_) {
        return;
    }
    // Set before the callback runs, so a Finish call made from inside it returns at once instead
    // of reporting again.
    finished_ = true;
    if (onFinished_) {
        onFinished_(std::move(result));
    }
}

}  // namespace velkor::orderservice_distributed
