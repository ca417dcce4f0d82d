#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "rescan_blockchain": Rescans the chain from the wallet's restore height.
class RescanBlockchainRequest : public PostRequest<bool> {
public:
    RescanBlockchainRequest();
};

}  // namespace velkor::core::monero::rpcserver
