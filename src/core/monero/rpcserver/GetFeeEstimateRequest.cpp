/*
 * Sends the method name alone; the request text is complete once the constructor returns.
 */
#include "core/monero/rpcserver/GetFeeEstimateRequest.h"

namespace velkor::core::monero::rpcserver {

GetFeeEstimateRequest::GetFeeEstimateRequest() : PostRequest("get_fee_estimate") {}

}  // namespace velkor::core::monero::rpcserver
