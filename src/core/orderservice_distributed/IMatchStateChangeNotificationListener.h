#pragma once

#include "core/orderservice_distributed/MatchStateChange.h"

#include <string>

namespace velkor::orderservice_distributed {

class IMatchStateChangeNotificationListener {
public:
    virtual ~IMatchStateChangeNotificationListener() = default;
    // A peer (the verified sender) reports the final decision on a match.
    virtual void OnMatchStateChangeNotification(const std::string& senderAddress, const MatchStateChange& change) = 0;
};

}  // namespace velkor::orderservice_distributed
