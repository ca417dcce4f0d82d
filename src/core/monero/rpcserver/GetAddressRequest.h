#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "get_address": The subaddresses of an account (all of them for an empty index list): "addresses".
class GetAddressRequest : public PostRequest<nlohmann::json> {
public:
    GetAddressRequest(uint64_t account_index, const nlohmann::json& address_index);

    // The wallet's answer to an index it has not made yet ("address index is out of bound"), as
    // opposed to a failure of the wallet or of the exchange.
    static bool IsNoSuchAddress(const Error& error);
    static constexpr int32_t kAddressIndexOutOfBounds = -15;
};

}  // namespace velkor::core::monero::rpcserver
