/*
 * Finds the time a relative lock counts from and keeps it in the swap's record together with the
 * block it was read for. RefreshRelativeLockStart requests the transaction, compares its block
 * with the recorded one, and calls ReadRelativeLockStart only when there is no start yet or the
 * block differs. A failed request or read leaves the record as it was.
 */
#include "core/statemachine/swaps/coinswap/v1/RelativeLockStart.h"

#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/observer/ChainVerifier.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

int64_t MedianTimePast(std::vector<int64_t> times) {
    if (times.empty()) {
        return 0;
    }
    std::sort(times.begin(), times.end());
    // Eleven times give index 5, the sixth smallest. An even count gives the upper of the middle
    // two: 10, 20, 30, 40 gives 30.
    return times[times.size() / 2];
}

std::optional<RelativeLockStart> ReadRelativeLockStart(velkor::core::bitcoin::BitcoinObserver& observer,
                                                       const velkor::core::bitcoin::electrum::TransactionVerbose& seen,
                                                       int64_t depth) {
    // A depth of zero or less still asks for one confirmation, and a missing count is taken as
    // zero.
    if (seen.confirmations.value_or(0) < std::max<int64_t>(depth, 1) || !seen.blockhash) {
        return std::nullopt;
    }
    // Lower case here is what lets the refresh compare the stored hash with a newly seen one.
    const std::string blockhash = velkor::utils::ToLower(*seen.blockhash);
    // The transaction's block is one of the checked chain (its proof put it there); its lock counts
    // from the median time of the checked blocks before it.
    const auto start = observer.Chain().MedianTimeBefore(blockhash);
    if (!start) {
        return std::nullopt;
    }
    return RelativeLockStart{blockhash, *start};
}

bool RefreshRelativeLockStart(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& txid,
                              const std::string& section, const std::string& prefix, int64_t depth) {
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    const std::string startKey = prefix + "-start";
    const std::string blockKey = prefix + "-block";
    const bool known = JsonHasKey(chain, section, startKey);
    auto* observer = dynamic_cast<velkor::core::bitcoin::BitcoinObserver*>(account.GetNetworkObserver());
    const auto seen = observer != nullptr ? btcbtc::RequestTransaction(account, txid) : std::nullopt;
    // Without an observer of the right type `seen` is empty, so this test also guards the
    // dereference of `observer` below.
    if (!seen || !seen->blockhash || seen->confirmations.value_or(0) < std::max<int64_t>(depth, 1) ||
        (known && velkor::utils::ToLower(*seen->blockhash) == GetJsonString(chain, section, blockKey))) {
        return known;
    }
    const auto read = ReadRelativeLockStart(*observer, *seen, depth);
    if (!read) {
        return known;
    }
    // The first read is no change of block, so only a replaced start is logged.
    if (known) {
        AppendSwapLog(SwapOf(state), velkor::core::swaps::coinswap::SwapLog::kStepReached,
                      "The block holding transaction " + txid + " changed; its lock now counts from " +
                          std::to_string(read->start));
    }
    // Start and block are written as a pair: the next refresh trusts the start for as long as the
    // block matches.
    SetJsonValue(chain, section, startKey, read->start);
    SetJsonValue(chain, section, blockKey, read->blockhash);
    HelperOf(state).UpdateDatabase(SwapOf(state));
    return true;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
