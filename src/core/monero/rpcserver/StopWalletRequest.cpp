/*
 * Settles true on an object result, whatever it holds.
 */
#include "core/monero/rpcserver/StopWalletRequest.h"

namespace velkor::core::monero::rpcserver {

StopWalletRequest::StopWalletRequest() : PostRequest("stop_wallet") {}

}  // namespace velkor::core::monero::rpcserver
