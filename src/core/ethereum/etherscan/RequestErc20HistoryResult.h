#pragma once

#include "core/ethereum/etherscan/Erc20HistoryElement.h"
#include "core/ethereum/etherscan/ExplorerRequest.h"

namespace velkor::core::ethereum::etherscan {

// "tokentx": the transfers of one token contract to and from the address from the first to the
// last block, oldest first.
class RequestErc20HistoryResult : public ExplorerRequest<Erc20HistoryElement> {
public:
    RequestErc20HistoryResult(const QUrl& base, const std::string& apiKey, const std::string& address,
                              const std::string& contract, const boost::multiprecision::uint256_t& firstBlock,
                              const boost::multiprecision::uint256_t& lastBlock);
};

}  // namespace velkor::core::ethereum::etherscan
