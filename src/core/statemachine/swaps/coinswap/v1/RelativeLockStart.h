#pragma once

// Where a time-based relative lock starts to count. Consensus counts it from the median time past
// of the block before the one that holds the output, not from that block's header time, which a
// miner may stamp up to two hours ahead; and the block that holds the output can change under a
// reorganisation, so what was read is read again whenever it does.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::accounts {
class BitcoinAccount;
}
namespace velkor::core::bitcoin {
class BitcoinObserver;
}
namespace velkor::core::bitcoin::electrum {
struct TransactionVerbose;
}

namespace velkor::core::statemachine {
class IState;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

struct RelativeLockStart {
    std::string blockhash;  // the block that holds the transaction (display order, lower case)
    int64_t start = 0;      // Unix seconds the lock counts from
};

// The start of a relative lock on the outputs of `seen`, read once it has at least `depth`
// confirmations: the median time of the eleven checked blocks before the block that holds it.
// Nothing below that depth, or when that block is no longer in the checked chain (a
// reorganisation since `seen` was read).
std::optional<RelativeLockStart> ReadRelativeLockStart(velkor::core::bitcoin::BitcoinObserver& observer,
                                                       const velkor::core::bitcoin::electrum::TransactionVerbose& seen,
                                                       int64_t depth);

// The median of the header times given (the eleven blocks up to one, in any order): the median
// time past with the last of them on top; 0 for none.
int64_t MedianTimePast(std::vector<int64_t> times);

// Keeps "<prefix>-start" and "<prefix>-block" of the swap's chain record, section `section`, the
// lock start of the transaction `txid`: read at `depth`, and read again whenever the block that
// holds it changes (a start read before stays while the transaction is below the depth again: the
// earlier start ends the lock no later for a side that must act before it, and a refused early
// spend is tried again). Saves the record when it changed. True when the record holds a start
// afterwards.
bool RefreshRelativeLockStart(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& txid,
                              const std::string& section, const std::string& prefix, int64_t depth);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
