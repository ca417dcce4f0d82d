#pragma once

#include "core/orderservice_distributed/MatchCandidate.h"
#include "core/orderservice_distributed/MatchStateChange.h"

#include <future>
#include <string>
#include <utility>

namespace velkor::orderservice_distributed {

using MatchAnswer = std::pair<std::string, ConfirmationState>;

// Direct messages of match negotiation.
class IP2pComSender {
public:
    virtual ~IP2pComSender() = default;
    // Asks the node at `address` to confirm the candidate. The future yields (match id, decision)
    // from that node's answer, or throws "Request timed out" when none came.
    virtual std::future<MatchAnswer> RequestMatchConfirmation(const std::string& address,
                                                              const MatchCandidate& candidate) = 0;
    // Tells the node at `address` the final decision on a match answered "queued".
    virtual void NotifyMatchStateChange(const std::string& address, const MatchStateChange& change) = 0;
};

}  // namespace velkor::orderservice_distributed
