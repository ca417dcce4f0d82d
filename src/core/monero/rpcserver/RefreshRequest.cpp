/*
 * Always sends the start height, so 0 goes out as an explicit 0.
 */
#include "core/monero/rpcserver/RefreshRequest.h"

namespace velkor::core::monero::rpcserver {

RefreshRequest::RefreshRequest(uint64_t start_height)
    : PostRequest("refresh",
                  nlohmann::json{{"start_height", start_height}}) {}

}  // namespace velkor::core::monero::rpcserver
