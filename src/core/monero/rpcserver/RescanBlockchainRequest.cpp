/*
 * Any object result settles true; its members are not looked at.
 */
#include "core/monero/rpcserver/RescanBlockchainRequest.h"

namespace velkor::core::monero::rpcserver {

RescanBlockchainRequest::RescanBlockchainRequest() : PostRequest("rescan_blockchain") {}

}  // namespace velkor::core::monero::rpcserver
