/*
 * Builds the "get_balance" call; `address_indices` goes into the parameters as the caller shaped
 * it, and both flags are sent even when false.
 */
#include "core/monero/rpcserver/GetBalanceRequest.h"

namespace velkor::core::monero::rpcserver {

GetBalanceRequest::GetBalanceRequest(uint64_t account_index,
                                     const nlohmann::json& address_indices,
                                     bool all_accounts,
                                     bool strict)
    : PostRequest("get_balance",
                  nlohmann::json{{"account_index", account_index},
                                 {"address_indices", address_indices},
                                 {"all_accounts", all_accounts},
                                 {"strict", strict}}) {}

}  // namespace velkor::core::monero::rpcserver
