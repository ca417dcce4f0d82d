/*
 * Passes on the method name alone, without parameters.
 */
#include "core/monero/rpcserver/CloseWalletRequest.h"

namespace velkor::core::monero::rpcserver {

CloseWalletRequest::CloseWalletRequest() : PostRequest("close_wallet") {}

}  // namespace velkor::core::monero::rpcserver
