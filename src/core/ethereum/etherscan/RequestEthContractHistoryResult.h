#pragma once

#include "core/ethereum/etherscan/EthInternalHistoryElement.h"
#include "core/ethereum/etherscan/ExplorerRequest.h"

namespace velkor::core::ethereum::etherscan {

// "txlistinternal": the internal transactions (value moved by contract calls) of the address from the first to the last block, oldest first.
class RequestEthContractHistoryResult : public ExplorerRequest<EthInternalHistoryElement> {
public:
    RequestEthContractHistoryResult(const QUrl& base, const std::string& apiKey, const std::string& address,
         const boost::multiprecision::uint256_t& firstBlock, const boost::multiprecision::uint256_t& lastBlock);
};

}  // namespace velkor::core::ethereum::etherscan
