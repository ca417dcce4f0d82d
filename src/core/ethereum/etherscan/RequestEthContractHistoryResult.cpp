/*
 * Supplies the action name and address filter for internal transactions; URL building and row
 * reading come from the base class.
 */
#include "core/ethereum/etherscan/RequestEthContractHistoryResult.h"

namespace velkor::core::ethereum::etherscan {

RequestEthContractHistoryResult::RequestEthContractHistoryResult(const QUrl& base, const std::string& apiKey, const std::string& address,
         const boost::multiprecision::uint256_t& firstBlock, const boost::multiprecision::uint256_t& lastBlock)
    : ExplorerRequest(base, apiKey, "txlistinternal", {{"address", address}}, firstBlock, lastBlock) {}

}  // namespace velkor::core::ethereum::etherscan
