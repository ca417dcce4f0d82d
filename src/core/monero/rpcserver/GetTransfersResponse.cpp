/*
 * Fills the five lists from a result and finds the lowest height among them.
 */
#include "core/monero/rpcserver/GetTransfersResponse.h"

#include "core/monero/rpcserver/RecordFields.h"

namespace velkor::core::monero::rpcserver {

// The empty optional keeps "no entries" apart from height 0. Heights 120 in "in" and 95 in "pool"
// give 95; an entry at height 0 gives 0.
std::optional<uint64_t> GetTransfersResponse::GetMinHeight() const {
    std::optional<uint64_t> lowest;
    for (const auto* list : {&in, &out, &pending, &failed, &pool}) {
        for (const auto& entry : *list) {
            if (!lowest || entry.height < *lowest) {
                lowest = entry.height;
            }
        }
    }
    return lowest;
}

// A missing list leaves its field untouched.
void from_json(const nlohmann::json& json, GetTransfersResponse& response) {
    if (!json.is_object()) {
        return;
    }
    ReadMember(json, "in", response.in);
    ReadMember(json, "out", response.out);
    ReadMember(json, "pending", response.pending);
    ReadMember(json, "failed", response.failed);
    ReadMember(json, "pool", response.pool);
}

}  // namespace velkor::core::monero::rpcserver
