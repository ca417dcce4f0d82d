#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <string>

namespace velkor::core::monero::rpcserver {

// "get_info": a daemon's state, among it the network it serves ("nettype": "mainnet", "testnet",
// "stagenet", or "fakechain" for a private chain; older daemons only the flags "mainnet",
// "testnet" and "stagenet").
class GetInfoRequest : public PostRequest<nlohmann::json> {
public:
    GetInfoRequest();

    // The network a get_info result names; empty when it names none.
    static std::string NetworkType(const nlohmann::json& result);
};

}  // namespace velkor::core::monero::rpcserver
