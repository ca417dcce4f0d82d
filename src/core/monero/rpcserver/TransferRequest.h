#pragma once

#include "core/monero/rpcserver/TransferParams.h"
#include "core/monero/rpcserver/TransferResponse.h"
#include "core/monero/rpcserver/PostRequest.h"

namespace velkor::core::monero::rpcserver {

// "transfer": sends to the destinations (with do_not_relay only built, not published).
class TransferRequest : public PostRequest<TransferResponse> {
public:
    explicit TransferRequest(const TransferParams& params);
};

}  // namespace velkor::core::monero::rpcserver
