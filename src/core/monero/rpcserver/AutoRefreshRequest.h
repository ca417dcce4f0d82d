#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "auto_refresh": Turns the wallet's own background refresh on or off; period in seconds.
class AutoRefreshRequest : public PostRequest<bool> {
public:
    AutoRefreshRequest(bool enable, uint64_t period);
};

}  // namespace velkor::core::monero::rpcserver
