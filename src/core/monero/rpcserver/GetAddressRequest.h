#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "get_address": The subaddresses of an account (all of them for an empty index list): "addresses".
class GetAddressRequest : public PostRequest<nlohmann::json> {
public:
    GetAddressRequest(uint64_t account_index, const nlohmann::json& address_index);
};

}  // namespace velkor::core::monero::rpcserver
