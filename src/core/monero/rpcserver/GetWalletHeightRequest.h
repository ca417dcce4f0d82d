#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "get_height": The height the wallet has scanned to: "height".
class GetWalletHeightRequest : public PostRequest<nlohmann::json> {
public:
    GetWalletHeightRequest();
};

}  // namespace velkor::core::monero::rpcserver
