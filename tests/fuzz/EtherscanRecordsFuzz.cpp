// Block-explorer replies: rows of the normal, internal and token transfer lists.

#include "FuzzJson.h"

#include "core/ethereum/etherscan/Erc20HistoryElement.h"
#include "core/ethereum/etherscan/EthHistoryElement.h"
#include "core/ethereum/etherscan/EthInternalHistoryElement.h"

#include <nlohmann/json.hpp>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
