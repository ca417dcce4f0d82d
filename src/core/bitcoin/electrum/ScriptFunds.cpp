/*
 * Rebuilds a script's balance and unspent outputs from its transactions alone. A first pass over
 * the history checks each transaction and collects the outputs that pay the script; a second adds
 * up what each transaction pays and spends, and marks the spent outputs. The passes cannot be
 * merged, because a spender may be listed before the transaction it spends from. Whatever is left
 * unmarked becomes the sorted list of unspent outputs.
 */
#include "core/bitcoin/electrum/ScriptFunds.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace velkor::core::bitcoin::electrum {

namespace {

std::string Lower(std::string text) {
    // The parameter is unsigned because std::tolower is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The whole smallest units of an output amount; none for a fraction of one, a negative amount or
// one beyond 64 bits.
std::optional<int64_t> WholeUnits(const float100_t& value, const coins::CoinPrecision& precision) {
    try {
        const uint256_t units = precision.ToSmallestUnits(value);
        // Converting back exposes any loss: at 8 decimals, 0.000000015 is 1.5 units, and no whole
        // count turns back into it. The limit is tested first, so the cast below cannot cut the
        // number.
        if (units > uint256_t(std::numeric_limits<int64_t>::max()) || precision.FromSmallestUnits(units) != value) {
            return std::nullopt;
        }
        return static_cast<int64_t>(units);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<ScriptFunds> FundsFromHistory(const std::string& scriptHex,
                                            const std::vector<BtcTransactionHistoryElement>& history,
                                            const std::map<std::string, TransactionVerbose>& txs,
                                            const coins::CoinPrecision& precision) {
    const std::string script = Lower(scriptHex);
    // The script's outputs made by the history's transactions, by outpoint.
    std::map<std::pair<std::string, int64_t>, BtcUtxo> own;
    // Runs parallel to history, so the second pass can pair listed[i] with the height in
    // history[i]. The pointers lead into txs, which stays unchanged during the call.
    std::vector<const TransactionVerbose*> listed;
    std::set<std::string> names;
    for (const auto& element : history) {
        // A repeated entry would have its payments and spends counted twice.
        if (!names.insert(element.tx_hash).second) {
            return std::nullopt;
        }
        const auto found = txs.find(element.tx_hash);
        if (found == txs.end() || found->second.txid != element.tx_hash) {
            return std::nullopt;
        }
        std::set<int64_t> indexes;
        for (const auto& output : found->second.vout) {
            // Output indexes must be unique and non-negative, since they form the key in own and
            // the search below starts at index 0.
            if (output.scriptPubKey.hex.empty() || output.n < 0 || !indexes.insert(output.n).second) {
                return std::nullopt;
            }
            if (Lower(output.scriptPubKey.hex) != script) {
                continue;
            }
            // Amounts are converted for the script's own outputs only, so an odd amount paid
            // elsewhere does not spoil the result.
            const auto units = WholeUnits(output.value, precision);
            if (!units) {
                return std::nullopt;
            }
            // Mempool entries can have a height of -1 as well as 0; both are stored as 0.
            own.emplace(std::make_pair(element.tx_hash, output.n),
                        BtcUtxo{output.n, *units, element.tx_hash, std::max<int64_t>(element.height, 0),
                                ParseUtxoType(output.scriptPubKey.type)});
        }
        listed.push_back(&found->second);
    }
    // The sums are wider than the amounts, so many 64-bit values can be added without overflow and
    // the range is checked once at the end.
    int256_t confirmed = 0;
    int256_t unconfirmed = 0;
    std::set<std::pair<std::string, int64_t>> spent;
    for (size_t i = 0; i < history.size(); ++i) {
        const TransactionVerbose& tx = *listed[i];
        // What this transaction changes for the script. If a mined one pays it 50 and a mempool
        // one spends that and returns 20, the deltas are 50 and -30: confirmed 50, unconfirmed
        // -30, and one output of 20 left.
        int256_t delta = 0;
        // The map is ordered by id and then index, so the outputs of one transaction lie side by
        // side from index 0 on.
        for (auto made = own.lower_bound(std::make_pair(tx.txid, int64_t{0}));
             made != own.end() && made->first.first == tx.txid; ++made) {
            delta += made->second.value;
        }
        for (const auto& input : tx.vin) {
            if (input.txid.empty()) {
                continue;  // coinbase
            }
            // Inputs that spend other scripts' outputs are not in own and leave the delta alone.
            const auto output = own.find(std::make_pair(input.txid, input.vout));
            if (output != own.end()) {
                delta -= output->second.value;
                spent.insert(output->first);
            }
        }
        (history[i].height > 0 ? confirmed : unconfirmed) += delta;
    }
    constexpr auto kMax = std::numeric_limits<int64_t>::max();
    constexpr auto kMin = std::numeric_limits<int64_t>::min();
    // Mined transactions spend only mined outputs: a confirmed part below zero is a history that
    // does not hold together.
    if (confirmed > kMax || confirmed < 0 || unconfirmed > kMax || unconfirmed < kMin) {
        return std::nullopt;
    }
    ScriptFunds funds;
    funds.confirmed = static_cast<int64_t>(confirmed);
    funds.unconfirmed = static_cast<int64_t>(unconfirmed);
    for (const auto& [outpoint, utxo] : own) {
        if (spent.count(outpoint) == 0) {
            funds.utxos.push_back(utxo);
        }
    }
    // Id and index together are unique, so the order is fully determined and two equal results
    // compare equal as lists.
    std::sort(funds.utxos.begin(), funds.utxos.end(), [](const BtcUtxo& a, const BtcUtxo& b) {
        return std::tie(a.value, a.height, a.tx_hash, a.tx_pos) < std::tie(b.value, b.height, b.tx_hash, b.tx_pos);
    });
    return funds;
}

}  // namespace velkor::core::bitcoin::electrum
