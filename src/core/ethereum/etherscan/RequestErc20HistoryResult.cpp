/*
 * Supplies the action and filters for token transfers; the base class builds the URL and reads the
 * rows.
 */
#include "core/ethereum/etherscan/RequestErc20HistoryResult.h"

namespace velkor::core::ethereum::etherscan {

// Address and contract are both plain strings, so swapped arguments would compile and merely query
// the wrong pair.
RequestErc20HistoryResult::RequestErc20HistoryResult(const QUrl& base, const std::string& apiKey,
                                                     const std::string& address, const std::string& contract,
                                                     const boost::multiprecision::uint256_t& firstBlock,
                                                     const boost::multiprecision::uint256_t& lastBlock)
    : ExplorerRequest(base, apiKey, "tokentx", {{"contractaddress", contract}, {"address", address}}, firstBlock,
                      lastBlock) {}

}  // namespace velkor::core::ethereum::etherscan
