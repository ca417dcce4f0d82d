#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "store": Writes the open wallet to its file.
class StoreRequest : public PostRequest<bool> {
public:
    StoreRequest();
};

}  // namespace velkor::core::monero::rpcserver
