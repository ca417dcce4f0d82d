/*
 * Uses JSON-RPC, unlike GetHeightRequest, which GETs a path of similar name.
 */
#include "core/monero/rpcserver/GetWalletHeightRequest.h"

namespace velkor::core::monero::rpcserver {

GetWalletHeightRequest::GetWalletHeightRequest() : PostRequest("get_height") {}

}  // namespace velkor::core::monero::rpcserver
