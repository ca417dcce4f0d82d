/*
 * Serializes the parameters during construction, so later changes to them don't reach the request.
 */
#include "core/monero/rpcserver/TransferRequest.h"

namespace velkor::core::monero::rpcserver {

TransferRequest::TransferRequest(const TransferParams& params) : PostRequest("transfer", nlohmann::json(params)) {}

}  // namespace velkor::core::monero::rpcserver
