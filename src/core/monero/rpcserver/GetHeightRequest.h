#pragma once

#include "core/monero/rpcserver/GetRequest.h"

namespace velkor::core::monero::rpcserver {

// The daemon's "/get_height": the whole reply, "height" and "status" "OK".
class GetHeightRequest : public GetRequest {
public:
    GetHeightRequest();
};

}  // namespace velkor::core::monero::rpcserver
