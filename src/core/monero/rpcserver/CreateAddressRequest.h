#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "create_address": Creates the next subaddress of an account: "address", "address_index".
class CreateAddressRequest : public PostRequest<nlohmann::json> {
public:
    CreateAddressRequest(uint64_t account_index, const std::string& label);
};

}  // namespace velkor::core::monero::rpcserver
