#pragma once

#include "core/monero/rpcserver/TransferEntry.h"

#include <optional>
#include <vector>

namespace velkor::core::monero::rpcserver {

// The transfers of one query, by kind.
struct GetTransfersResponse {
    std::vector<TransferEntry> in;
    std::vector<TransferEntry> out;
    std::vector<TransferEntry> pending;
    std::vector<TransferEntry> failed;
    std::vector<TransferEntry> pool;

    // The smallest height over the five lists; nothing when all are empty.
    std::optional<uint64_t> GetMinHeight() const;

    bool operator==(const GetTransfersResponse& other) const = default;
};

// Each of "in", "out", "pending", "failed", "pool" is optional; a present one must be an array.
void from_json(const nlohmann::json& json, GetTransfersResponse& response);

}  // namespace velkor::core::monero::rpcserver
