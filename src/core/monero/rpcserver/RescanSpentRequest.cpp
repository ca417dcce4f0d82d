/*
 * Carries no params; an object result, even empty, settles true.
 */
#include "core/monero/rpcserver/RescanSpentRequest.h"

namespace velkor::core::monero::rpcserver {

RescanSpentRequest::RescanSpentRequest() : PostRequest("rescan_spent") {}

}  // namespace velkor::core::monero::rpcserver
