/*
 * Sends the id as the single params member; the nested braces make {"txid": "..."}, an object.
 */
#include "core/monero/rpcserver/GetTransferByTxidRequest.h"

namespace velkor::core::monero::rpcserver {

GetTransferByTxidRequest::GetTransferByTxidRequest(const std::string& txid)
    : PostRequest("get_transfer_by_txid",
                  nlohmann::json{{"txid", txid}}) {}

}  // namespace velkor::core::monero::rpcserver
