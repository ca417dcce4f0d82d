/*
 * Filters notifications down to the one decision a waiting negotiation needs and hands it over
 * through a promise. Without a maker order the stored address is empty, and every notification is
 * ignored.
 */
#include "core/orderservice_distributed/MatchStateProvider.h"

#include "core/orders/IOrder.h"

namespace velkor::orderservice_distributed {

MatchStateProvider::MatchStateProvider(const MatchCandidate& candidate)
    : matchId_(candidate.id),
      makerAddress_(candidate.makerOrder ? candidate.makerOrder->GetMaker().network_address : std::string()) {}

void MatchStateProvider::OnMatchStateChangeNotification(const std::string& senderAddress,
                                                        const MatchStateChange& change) {
    if (change.matchId != matchId_ || senderAddress.empty() || senderAddress != makerAddress_) {
        return;
    }
    // The atomic exchange lets one caller through even when notifications race; a second set_value
    // would throw.
    if (!set_.exchange(true)) {
        promise_.set_value(change.state);
    }
}

std::future<ConfirmationState> MatchStateProvider::GetFuture() {
    return promise_.get_future();
}

}  // namespace velkor::orderservice_distributed
