#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "get_transfer_by_txid": One transfer of the wallet by transaction id: "transfer".
class GetTransferByTxidRequest : public PostRequest<nlohmann::json> {
public:
    explicit GetTransferByTxidRequest(const std::string& txid);
};

}  // namespace velkor::core::monero::rpcserver
