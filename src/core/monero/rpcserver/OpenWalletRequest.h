#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "open_wallet": Opens a wallet file of the process's wallet folder.
class OpenWalletRequest : public PostRequest<bool> {
public:
    OpenWalletRequest(const std::string& filename, const std::string& password);
};

}  // namespace velkor::core::monero::rpcserver
