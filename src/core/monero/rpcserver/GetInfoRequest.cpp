/*
 * Builds a call without params and reads the network name out of its result, preferring the text
 * member over the flags.
 */
#include "core/monero/rpcserver/GetInfoRequest.h"

#include <nlohmann/json.hpp>

namespace velkor::core::monero::rpcserver {

GetInfoRequest::GetInfoRequest() : PostRequest("get_info") {}

std::string GetInfoRequest::NetworkType(const nlohmann::json& result) {
    if (!result.is_object()) {
        return {};
    }
    // A text "nettype" wins even when a flag disagrees.
    const auto type = result.find("nettype");
    if (type != result.end() && type->is_string()) {
        return type->get<std::string>();
    }
    // Only a boolean true counts: {"mainnet": false, "testnet": true} gives "testnet".
    for (const char* flag : {"mainnet", "testnet", "stagenet"}) {
        const auto found = result.find(flag);
        if (found != result.end() && found->is_boolean() && found->get<bool>()) {
            return flag;
        }
    }
    return {};
}

}  // namespace velkor::core::monero::rpcserver
