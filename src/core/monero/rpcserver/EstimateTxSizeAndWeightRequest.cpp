/*
 * Describes a transaction by its counts and one flag, so that its size can be asked for before it
 * exists.
 */
#include "core/monero/rpcserver/EstimateTxSizeAndWeightRequest.h"

namespace velkor::core::monero::rpcserver {

// The three numbers share one type, so the compiler does not notice swapped arguments.
EstimateTxSizeAndWeightRequest::EstimateTxSizeAndWeightRequest(uint64_t n_inputs,
                                                               uint64_t n_outputs,
                                                               uint64_t ring_size,
                                                               bool rct)
    : PostRequest("estimate_tx_size_and_weight",
                  nlohmann::json{{"n_inputs", n_inputs},
                                 {"n_outputs", n_outputs},
                                 {"ring_size", ring_size},
                                 {"rct", rct}}) {}

}  // namespace velkor::core::monero::rpcserver
