#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "get_fee_estimate": The daemon's fee estimate: "status", "fee", "fees", "quantization_mask".
class GetFeeEstimateRequest : public PostRequest<nlohmann::json> {
public:
    GetFeeEstimateRequest();
};

}  // namespace velkor::core::monero::rpcserver
