#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "hard_fork_info": The daemon's hard-fork state: "earliest_height".
class HardForkInfoRequest : public PostRequest<nlohmann::json> {
public:
    HardForkInfoRequest();
};

}  // namespace velkor::core::monero::rpcserver
