#pragma once

#include "core/ethereum/etherscan/EthHistoryElement.h"
#include "core/ethereum/etherscan/ExplorerRequest.h"

namespace velkor::core::ethereum::etherscan {

// "txlist": the normal transactions of the address from the first to the last block, oldest first.
class RequestEthHistoryResult : public ExplorerRequest<EthHistoryElement> {
public:
    RequestEthHistoryResult(const QUrl& base, const std::string& apiKey, const std::string& address,
         const boost::multiprecision::uint256_t& firstBlock, const boost::multiprecision::uint256_t& lastBlock);
};

}  // namespace velkor::core::ethereum::etherscan
