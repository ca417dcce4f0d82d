#pragma once

// The balance and the unspent outputs of one output script, worked out from the script's history
// and the transactions it names, the way an Electrum server works them out: "confirmed" is what
// the mined transactions of the history pay to the script less what they spend of it,
// "unconfirmed" the same over the mempool ones (negative when they spend more than they pay), and
// the unspent outputs are the script's outputs that no transaction of the history spends, at the
// height of the transaction that made them (0 while it is in the mempool). A transaction that
// spends an output of the script is always in its history, since it touches the script, and so is
// the one that made the output.
//
// The result is what the server answers for the state its history describes: asked of the server
// at any other moment, the balance and the outputs may differ, as two answers of the server do.

#include "core/bitcoin/UtxoData.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/CoinPrecision.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::bitcoin::electrum {

struct ScriptFunds {
    int64_t confirmed = 0;
    int64_t unconfirmed = 0;
    // Smallest first; equal values by height, transaction and output index.
    std::vector<BtcUtxo> utxos;

    bool operator==(const ScriptFunds& other) const = default;
};

// The funds of the output script `scriptHex` (lower-case hex) at the state `history` describes,
// from `txs` (by txid) holding every transaction the history names. No value when that cannot be
// worked out exactly: a transaction missing or answered under another id, a transaction listed
// twice, an output without its script or whose amount is not a whole number of `precision`'s
// smallest units, an amount beyond 64 bits, or mined transactions that spend more of the script
// than the mined ones paid it.
std::optional<ScriptFunds> FundsFromHistory(const std::string& scriptHex,
                                            const std::vector<BtcTransactionHistoryElement>& history,
                                            const std::map<std::string, TransactionVerbose>& txs,
                                            const coins::CoinPrecision& precision);

}  // namespace velkor::core::bitcoin::electrum
