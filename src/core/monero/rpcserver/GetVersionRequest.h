#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "get_version": The version of a wallet-rpc process or daemon: "version".
class GetVersionRequest : public PostRequest<nlohmann::json> {
public:
    GetVersionRequest();
};

}  // namespace velkor::core::monero::rpcserver
