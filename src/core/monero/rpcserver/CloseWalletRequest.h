#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "close_wallet": Stores and closes the open wallet.
class CloseWalletRequest : public PostRequest<bool> {
public:
    CloseWalletRequest();
};

}  // namespace velkor::core::monero::rpcserver
