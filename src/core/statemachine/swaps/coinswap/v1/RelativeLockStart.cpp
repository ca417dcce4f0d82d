#include "core/statemachine/swaps/coinswap/v1/RelativeLockStart.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/electrum/RequestBlockHeadersMessage.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/electrum/ScriptHash.h"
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

namespace {

using velkor::core::bitcoin::electrum::BlockHeaderBytes;

// The median time past looks at this many blocks.
constexpr int64_t kMedianSpan = 11;

}  // namespace

int64_t MedianTimePast(std::vector<int64_t> times) {
    if (times.empty()) {
        return 0;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::optional<RelativeLockStart> ReadRelativeLockStart(velkor::core::bitcoin::BitcoinObserver& observer,
                                                       const velkor::core::bitcoin::electrum::TransactionVerbose& seen,
                                                       int64_t depth) {
    namespace electrum = velkor::core::bitcoin::electrum;
    if (seen.confirmations.value_or(0) < std::max<int64_t>(depth, 1) || !seen.blockhash || seen.vout.empty() ||
        !velkor::utils::IsPlainHex(seen.vout[0].scriptPubKey.hex)) {
        return std::nullopt;
    }
    const std::string txid = velkor::utils::ToLower(seen.txid);
    const std::string blockhash = velkor::utils::ToLower(*seen.blockhash);
    try {
        const velkor::core::bitcoin::chain::Script script(velkor::utils::FromHex(seen.vout[0].scriptPubKey.hex));
        const auto history = observer.SendRequestWithTimeout<electrum::RequestHistoryMessage>(electrum::ScriptHashOf(script));
        const auto entry = std::find_if(history.begin(), history.end(), [&](const auto& item) {
            return velkor::utils::ToLower(item.tx_hash) == txid;
        });
        if (entry == history.end() || entry->height <= 0) {
            return std::nullopt;
        }
        const int64_t height = entry->height;
        const int64_t first = std::max<int64_t>(height - kMedianSpan, 0);
        const auto headers =
            observer.SendRequestWithTimeout<electrum::RequestBlockHeadersMessage>(first, height - first + 1);
        // The last header must be the block that holds the transaction, or the chain moved
        // between the reads and the next look reads it all again.
        if (headers.size() != size_t(height - first + 1) || electrum::HeaderHashHex(headers.back()) != blockhash) {
            return std::nullopt;
        }
        std::vector<int64_t> times;
        for (size_t i = 0; i + 1 < headers.size(); ++i) {
            times.push_back(electrum::HeaderTime(headers[i]));
        }
        return RelativeLockStart{blockhash, MedianTimePast(std::move(times))};
    } catch (const std::exception& error) {
        VLOG_VERBOSE(velkor::log::Main) << "lock start of " << txid << " not read: " << error.what();
        return std::nullopt;
    }
}

bool RefreshRelativeLockStart(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& txid,
                              const std::string& section, const std::string& prefix, int64_t depth) {
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    const std::string startKey = prefix + "-start";
    const std::string blockKey = prefix + "-block";
    const bool known = JsonHasKey(chain, section, startKey);
    auto* observer = dynamic_cast<velkor::core::bitcoin::BitcoinObserver*>(account.GetNetworkObserver());
    const auto seen = observer != nullptr ? btcbtc::RequestTransaction(account, txid) : std::nullopt;
    if (!seen || !seen->blockhash || seen->confirmations.value_or(0) < std::max<int64_t>(depth, 1) ||
        (known && velkor::utils::ToLower(*seen->blockhash) == GetJsonString(chain, section, blockKey))) {
        return known;
    }
    const auto read = ReadRelativeLockStart(*observer, *seen, depth);
    if (!read) {
        return known;
    }
    if (known) {
        AppendSwapLog(SwapOf(state), velkor::core::swaps::coinswap::SwapLog::kStepReached,
                      "The block holding transaction " + txid + " changed; its lock now counts from " +
                          std::to_string(read->start));
    }
    SetJsonValue(chain, section, startKey, read->start);
    SetJsonValue(chain, section, blockKey, read->blockhash);
    HelperOf(state).UpdateDatabase(SwapOf(state));
    return true;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
