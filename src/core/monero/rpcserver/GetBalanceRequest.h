/*
 * Declares a wallet call whose answer stays raw JSON, so the caller picks the amounts out by name.
 */
#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "get_balance": The wallet's balance: "balance", "unlocked_balance".
class GetBalanceRequest : public PostRequest<nlohmann::json> {
public:
    // The two flags are neighbouring bools: swapping them still compiles.
    GetBalanceRequest(uint64_t account_index,
                      const nlohmann::json& address_indices,
                      bool all_accounts,
                      bool strict);
};

}  // namespace velkor::core::monero::rpcserver
