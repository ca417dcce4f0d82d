#pragma once

#include "core/monero/rpcserver/GetRequest.h"

namespace velkor::core::monero::rpcserver {

// The daemon's "/get_transaction_pool_hashes": the whole reply, "tx_hashes" (left out while the
// pool is empty) and "status" "OK".
class GetTransactionPoolHashesRequest : public GetRequest {
public:
    GetTransactionPoolHashesRequest();
};

}  // namespace velkor::core::monero::rpcserver
