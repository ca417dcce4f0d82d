// Trades as the swap record and the matching peers carry them: the data object with two order
// envelopes, read, written back and read again.

#include "FuzzJson.h"

#include "core/orders/OrderJson.h"
#include "core/trades/Trade.h"

#include <nlohmann/json.hpp>

namespace velkor::fuzz::trade_json_fuzz {

using namespace velkor::core;

VELKOR_FUZZ_TARGET(trade_json) {
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }
    // Read into a fresh trade and dropped on error, as the interface asks.
    trades::Trade trade;
    if (!velkor::fuzz::ReadsWithoutError([&] { trade.FromJson(*json); })) {
        return 0;
    }

    nlohmann::json written;
    const trades::Trade back = velkor::fuzz::CheckWrittenReadsBack(trade, written);
    if (!velkor::fuzz::MentionsNaN(written)) {
        FUZZ_CHECK(trade.IsEqual(back));
        FUZZ_CHECK(back.IsEqual(trade));
    }

    // Clone with overrides works on a copy; the source keeps what it had.
    try {
        const auto copy = trade.Clone(*json);
        nlohmann::json copied;
        copy->ToJson(copied);
        FUZZ_CHECK(copied == written);  // applying the same keys again changes nothing
    } catch (const nlohmann::json::exception&) {
        FUZZ_CHECK(false);  // the same keys read once already
    }
    nlohmann::json after;
    trade.ToJson(after);
    FUZZ_CHECK(after == written);
    return 0;
}
}  // namespace velkor::fuzz::trade_json_fuzz
