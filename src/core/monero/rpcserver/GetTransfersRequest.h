#pragma once

#include "core/monero/rpcserver/GetTransfersResponse.h"
#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <optional>

namespace velkor::core::monero::rpcserver {

// "get_transfers": the wallet's transfers of the chosen kinds; the heights are sent only when
// given.
class GetTransfersRequest : public PostRequest<GetTransfersResponse> {
public:
    GetTransfersRequest(bool in, bool out, bool pending, bool failed, bool pool, bool filter_by_height,
                        const std::optional<uint64_t>& min_height, const std::optional<uint64_t>& max_height,
                        uint64_t account_index, const nlohmann::json& subaddr_indices, bool all_accounts);
};

}  // namespace velkor::core::monero::rpcserver
