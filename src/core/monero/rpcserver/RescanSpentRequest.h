#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "rescan_spent": Re-checks which of the wallet's outputs are spent.
class RescanSpentRequest : public PostRequest<bool> {
public:
    RescanSpentRequest();
};

}  // namespace velkor::core::monero::rpcserver
