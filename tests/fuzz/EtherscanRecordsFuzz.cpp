// Block-explorer replies: rows of the normal, internal and token transfer lists.

#include "FuzzJson.h"

#include "core/ethereum/etherscan/Erc20HistoryElement.h"
#include "core/ethereum/etherscan/EthHistoryElement.h"
#include "core/ethereum/etherscan/EthInternalHistoryElement.h"
#include "core/ethereum/etherscan/RequestEthHistoryResult.h"

#include <nlohmann/json.hpp>

namespace velkor::fuzz::etherscan_records_fuzz {

using namespace velkor::core::ethereum::etherscan;

namespace {

// A row reads, writes as a flat object of strings, and that object reads back to the same row.
template <typename Record>
void Check(const nlohmann::json& json) {
    const auto record = velkor::fuzz::ReadAs<Record>(json);
    if (!record) {
        return;
    }
    const nlohmann::json written = *record;
    FUZZ_CHECK(written.is_object());
    for (const auto& [key, value] : written.items()) {
        FUZZ_CHECK(value.is_string());
        // Every member the reply had under a written key is taken as it stood.
        if (json.is_object() && json.contains(key)) {
            FUZZ_CHECK(json.at(key) == value);
        }
    }
    velkor::fuzz::CheckReadsBack(*record);
}

// A whole reply read by a list request: it settles a list, an error, or (no array) nothing, and
// never throws.
void CheckReply(const nlohmann::json& reply) {
    RequestEthHistoryResult request(QUrl(QStringLiteral("http://127.0.0.1:1")), "key", "0x1", 0, 1);
    auto future = request.GetFuture();
    request.ParseResult(reply);
    if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        FUZZ_CHECK(!request.IsFinished());
        return;
    }
    try {
        const auto rows = future.get();
        FUZZ_CHECK(reply.is_object() && reply.contains("result") && reply["result"].is_array() &&
                   rows.size() == reply["result"].size());
    } catch (const velkor::core::Error&) {
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(etherscan_records) {
    CheckReply(nlohmann::json::parse(data, data + size, nullptr, false, true));
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }
    // Explorer replies carry the rows in "result".
    const nlohmann::json& rows = json->is_object() && json->contains("result") && (*json)["result"].is_array()
                                     ? (*json)["result"]
                                     : *json;
    for (const nlohmann::json& row : rows.is_array() ? rows : nlohmann::json::array({rows})) {
        Check<EthHistoryElement>(row);
        Check<EthInternalHistoryElement>(row);
        Check<Erc20HistoryElement>(row);
    }
    return 0;
}
}  // namespace velkor::fuzz::etherscan_records_fuzz
