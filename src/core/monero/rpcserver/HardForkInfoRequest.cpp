/*
 * Names no fork version, since the call carries no params.
 */
#include "core/monero/rpcserver/HardForkInfoRequest.h"

namespace velkor::core::monero::rpcserver {

HardForkInfoRequest::HardForkInfoRequest() : PostRequest("hard_fork_info") {}

}  // namespace velkor::core::monero::rpcserver
