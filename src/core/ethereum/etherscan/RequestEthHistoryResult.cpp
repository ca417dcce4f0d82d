/*
 * Supplies the action name and address filter for normal transactions, leaving the URL and row
 * reading to the base class.
 */
#include "core/ethereum/etherscan/RequestEthHistoryResult.h"

namespace velkor::core::ethereum::etherscan {

RequestEthHistoryResult::RequestEthHistoryResult(const QUrl& base, const std::string& apiKey, const std::string& address,
         const boost::multiprecision::uint256_t& firstBlock, const boost::multiprecision::uint256_t& lastBlock)
    : ExplorerRequest(base, apiKey, "txlist", {{"address", address}}, firstBlock, lastBlock) {}

}  // namespace velkor::core::ethereum::etherscan
