#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "refresh": Scans the chain from a height: "blocks_fetched", "received_money".
class RefreshRequest : public PostRequest<nlohmann::json> {
public:
    explicit RefreshRequest(uint64_t start_height);
};

}  // namespace velkor::core::monero::rpcserver
