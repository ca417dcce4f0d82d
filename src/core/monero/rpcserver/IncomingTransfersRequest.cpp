/*
 * Passes the transfer type on unchecked, so a wrong word shows up only in the reply, not at
 * construction.
 */
#include "core/monero/rpcserver/IncomingTransfersRequest.h"

namespace velkor::core::monero::rpcserver {

IncomingTransfersRequest::IncomingTransfersRequest(const std::string& transfer_type, uint64_t account_index)
    : PostRequest("incoming_transfers",
                  nlohmann::json{{"transfer_type", transfer_type}, {"account_index", account_index}}) {}

}  // namespace velkor::core::monero::rpcserver
