/*
 * Sends the metadata under the key "hex", not under "tx_metadata".
 */
#include "core/monero/rpcserver/RelayTxRequest.h"

namespace velkor::core::monero::rpcserver {

RelayTxRequest::RelayTxRequest(const std::string& metadata)
    : PostRequest("relay_tx", nlohmann::json{{"hex", metadata}}) {}

}  // namespace velkor::core::monero::rpcserver
