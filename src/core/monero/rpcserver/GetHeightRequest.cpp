/*
 * Only passes a fixed path to GetRequest, so the request text stays empty.
 */
#include "core/monero/rpcserver/GetHeightRequest.h"

namespace velkor::core::monero::rpcserver {

GetHeightRequest::GetHeightRequest() : GetRequest(QStringLiteral("/get_height")) {}

}  // namespace velkor::core::monero::rpcserver
