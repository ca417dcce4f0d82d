#pragma once

#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"

#include <string>
#include <vector>

namespace velkor::core::bitcoin::electrum {

// The Electrum script hash of an output script: SHA-256 of its bytes, reversed, as 64 lower-case
// hex digits. Servers index addresses by it.
std::string ScriptHashOf(const chain::Script& outputScript);

// The status a server gives for a script hash with this history, as the JSON text of its answer:
// the SHA-256 of the "tx_hash:height:" pieces in 64 hex digits, quoted, or null for no history.
std::string HistoryStatusOf(const std::vector<BtcTransactionHistoryElement>& history);

}  // namespace velkor::core::bitcoin::electrum
