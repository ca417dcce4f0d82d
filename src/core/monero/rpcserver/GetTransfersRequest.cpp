/*
 * Turns the caller's filters into the params object of one call. The object is built first and
 * handed to PostRequest, which writes it into the request text at once, so later changes to the
 * arguments have no effect.
 */
#include "core/monero/rpcserver/GetTransfersRequest.h"

namespace velkor::core::monero::rpcserver {

namespace {

// Runs before the base class is constructed, so it is a free function that uses no member of the
// request.
nlohmann::json Params(bool in, bool out, bool pending, bool failed, bool pool, bool filter_by_height,
                      const std::optional<uint64_t>& min_height, const std::optional<uint64_t>& max_height,
                      uint64_t account_index, const nlohmann::json& subaddr_indices, bool all_accounts) {
    nlohmann::json params{{"in", in},
                          {"out", out},
                          {"pending", pending},
                          {"failed", failed},
                          {"pool", pool},
                          {"filter_by_height", filter_by_height},
                          {"account_index", account_index},
                          {"subaddr_indices", subaddr_indices},
                          {"all_accounts", all_accounts}};
    // Tests presence, not value: a minimum of 0 is still sent, while an empty optional leaves the
    // key out instead of writing null.
    if (min_height) {
        params["min_height"] = *min_height;
    }
    if (max_height) {
        params["max_height"] = *max_height;
    }
    return params;
}

}  // namespace

GetTransfersRequest::GetTransfersRequest(bool in, bool out, bool pending, bool failed, bool pool,
                                         bool filter_by_height, const std::optional<uint64_t>& min_height,
                                         const std::optional<uint64_t>& max_height, uint64_t account_index,
                                         const nlohmann::json& subaddr_indices, bool all_accounts)
    : PostRequest("get_transfers", Params(in, out, pending, failed, pool, filter_by_height, min_height, max_height,
                                          account_index, subaddr_indices, all_accounts)) {}

}  // namespace velkor::core::monero::rpcserver
