#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "incoming_transfers": the outputs the wallet received in `account_index` ("all", "available"
// or "unavailable"), one entry each in "transfers" (absent when there are none): "amount",
// "spent", "tx_hash", "block_height", "unlocked".
class IncomingTransfersRequest : public PostRequest<nlohmann::json> {
public:
    IncomingTransfersRequest(const std::string& transfer_type, uint64_t account_index);
};

}  // namespace velkor::core::monero::rpcserver
