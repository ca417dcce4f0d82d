/*
 * Builds the "create_address" call; an empty label is sent as an empty string, not left out.
 */
#include "core/monero/rpcserver/CreateAddressRequest.h"

namespace velkor::core::monero::rpcserver {

CreateAddressRequest::CreateAddressRequest(uint64_t account_index, const std::string& label)
    : PostRequest("create_address",
                  nlohmann::json{{"account_index", account_index},
                                 {"label", label}}) {}

}  // namespace velkor::core::monero::rpcserver
