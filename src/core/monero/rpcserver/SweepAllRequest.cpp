/*
 * Parentheses convert the params through to_json; braces could wrap them in a one-element array.
 */
#include "core/monero/rpcserver/SweepAllRequest.h"

namespace velkor::core::monero::rpcserver {

SweepAllRequest::SweepAllRequest(const SweepAllParams& params) : PostRequest("sweep_all", nlohmann::json(params)) {}

}  // namespace velkor::core::monero::rpcserver
