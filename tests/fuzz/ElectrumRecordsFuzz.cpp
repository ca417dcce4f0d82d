// Electrum server replies and the stored rows made from them: balances, history entries and
// verbose transactions.

#include "FuzzJson.h"

#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"

#include <nlohmann/json.hpp>

namespace velkor::fuzz::electrum_records_fuzz {

using namespace velkor::core::bitcoin::electrum;
using velkor::fuzz::CheckReadsBack;
using velkor::fuzz::ReadAs;

VELKOR_FUZZ_TARGET(electrum_records) {
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }
    if (const auto balance = ReadAs<BtcBalance>(*json)) {
        // A negative confirmed balance reads as none; the unsigned field never wraps.
        if (json->is_object() && json->contains("confirmed") && (*json)["confirmed"].is_number_integer() &&
            !(*json)["confirmed"].is_number_unsigned() && (*json)["confirmed"].get<int64_t>() < 0) {
            FUZZ_CHECK(balance->confirmed == 0);
        }
    }
    if (const auto element = ReadAs<BtcTransactionHistoryElement>(*json)) {
        CheckReadsBack(*element);
    }
    if (const auto transaction = ReadAs<TransactionVerbose>(*json)) {
        // An output value of NaN equals nothing.
        if (!velkor::fuzz::MentionsNaN(nlohmann::json(*transaction))) {
            CheckReadsBack(*transaction);
        }
    }
    // History replies are arrays of entries.
    if (json->is_array()) {
        if (const auto list = ReadAs<std::vector<BtcTransactionHistoryElement>>(*json)) {
            FUZZ_CHECK(list->size() == json->size());
        }
    }
    return 0;
}
}  // namespace velkor::fuzz::electrum_records_fuzz
