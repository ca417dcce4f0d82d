#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <string>

namespace velkor::core::monero::rpcserver {

// "relay_tx": publishes a transaction the wallet built earlier without relaying it, given by the
// "tx_metadata" of that build; the result holds its "tx_hash". Relaying the same metadata again
// publishes the same transaction, never a new one.
class RelayTxRequest : public PostRequest<nlohmann::json> {
public:
    explicit RelayTxRequest(const std::string& metadata);
};

}  // namespace velkor::core::monero::rpcserver
