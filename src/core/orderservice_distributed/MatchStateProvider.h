#pragma once

#include "core/orderservice_distributed/IMatchStateChangeNotificationListener.h"
#include "core/orderservice_distributed/MatchCandidate.h"

#include <atomic>
#include <future>
#include <string>

namespace velkor::orderservice_distributed {

// Holds the final decision on one queued match until the negotiation that waits for it takes it.
// Only the first notification for the match from the maker's node counts.
class MatchStateProvider : public IMatchStateChangeNotificationListener {
public:
    explicit MatchStateProvider(const MatchCandidate& candidate);

    void OnMatchStateChangeNotification(const std::string& senderAddress, const MatchStateChange& change) override;
    // The decision's future; a second call throws std::future_error.
    std::future<ConfirmationState> GetFuture();

private:
    std::string matchId_;
    std::string makerAddress_;
    std::promise<ConfirmationState> promise_;
    std::atomic<bool> set_{false};
};

}  // namespace velkor::orderservice_distributed
