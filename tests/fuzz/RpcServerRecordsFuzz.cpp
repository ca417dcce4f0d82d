// Monero wallet-process replies and the stored rows made from them: subaddresses and transfers.

#include "FuzzJson.h"

#include "core/monero/rpcserver/AddressEntry.h"
#include "core/monero/rpcserver/GetTransfersResponse.h"
#include "core/monero/rpcserver/TransferEntry.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace velkor::fuzz::rpc_server_records_fuzz {

using namespace velkor::core::monero::rpcserver;
using velkor::fuzz::CheckReadsBack;
using velkor::fuzz::ReadAs;

VELKOR_FUZZ_TARGET(rpcserver_records) {
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }
    // Wallet-process replies carry their data in "result".
    const nlohmann::json& body = json->is_object() && json->contains("result") ? (*json)["result"] : *json;
    if (const auto entry = ReadAs<AddressEntry>(body)) {
        CheckReadsBack(*entry);
    }
    if (const auto transfer = ReadAs<TransferEntry>(body)) {
        CheckReadsBack(*transfer);
    }
    if (const auto response = ReadAs<GetTransfersResponse>(body)) {
        // The smallest height is the smallest over every list, and there is one exactly when a
        // list has an entry.
        std::optional<uint64_t> smallest;
        for (const auto* list :
             {&response->in, &response->out, &response->pending, &response->failed, &response->pool}) {
            for (const TransferEntry& transfer : *list) {
                smallest = smallest ? std::min(*smallest, transfer.height) : transfer.height;
                CheckReadsBack(transfer);
            }
        }
        FUZZ_CHECK(response->GetMinHeight() == smallest);
    }
    return 0;
}
}  // namespace velkor::fuzz::rpc_server_records_fuzz
