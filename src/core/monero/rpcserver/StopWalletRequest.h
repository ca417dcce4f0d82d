#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "stop_wallet": Stores the open wallet and ends the process.
class StopWalletRequest : public PostRequest<bool> {
public:
    StopWalletRequest();
};

}  // namespace velkor::core::monero::rpcserver
