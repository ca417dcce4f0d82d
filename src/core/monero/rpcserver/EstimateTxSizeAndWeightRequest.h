#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "estimate_tx_size_and_weight": Size and weight of a transaction of the given shape: "size", "weight".
class EstimateTxSizeAndWeightRequest : public PostRequest<nlohmann::json> {
public:
    EstimateTxSizeAndWeightRequest(uint64_t n_inputs, uint64_t n_outputs, uint64_t ring_size, bool rct);
};

}  // namespace velkor::core::monero::rpcserver
