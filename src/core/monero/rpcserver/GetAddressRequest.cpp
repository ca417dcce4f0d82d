/*
 * Builds the "get_address" call and recognises its out-of-range answer.
 */
#include "core/monero/rpcserver/GetAddressRequest.h"

namespace velkor::core::monero::rpcserver {

GetAddressRequest::GetAddressRequest(uint64_t account_index, const nlohmann::json& address_index)
    : PostRequest("get_address",
                  nlohmann::json{{"account_index", account_index},
                                 {"address_index", address_index}}) {}

bool GetAddressRequest::IsNoSuchAddress(const Error& error) {
    // Compares the code alone, so the wording of the message does not matter.
    return error.code == kAddressIndexOutOfBounds;
}

}  // namespace velkor::core::monero::rpcserver
