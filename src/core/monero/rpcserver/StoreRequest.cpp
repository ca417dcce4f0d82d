/*
 * Sends no params; success means only an object result.
 */
#include "core/monero/rpcserver/StoreRequest.h"

namespace velkor::core::monero::rpcserver {

StoreRequest::StoreRequest() : PostRequest("store") {}

}  // namespace velkor::core::monero::rpcserver
