/*
 * Builds the "auto_refresh" call; `period` is sent even when `enable` is false.
 */
#include "core/monero/rpcserver/AutoRefreshRequest.h"

namespace velkor::core::monero::rpcserver {

AutoRefreshRequest::AutoRefreshRequest(bool enable, uint64_t period)
    : PostRequest("auto_refresh",
                  nlohmann::json{{"enable", enable},
                                 {"period", period}}) {}

}  // namespace velkor::core::monero::rpcserver
