/*
 * Without params, the same text serves wallet process and daemon.
 */
#include "core/monero/rpcserver/GetVersionRequest.h"

namespace velkor::core::monero::rpcserver {

GetVersionRequest::GetVersionRequest() : PostRequest("get_version") {}

}  // namespace velkor::core::monero::rpcserver
