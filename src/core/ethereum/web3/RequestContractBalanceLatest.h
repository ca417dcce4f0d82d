#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <QJsonObject>

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_call" of the call data on the contract at "latest": the returned word as a number.
class RequestContractBalanceLatest : public Web3Request<uint256_t> {
public:
    RequestContractBalanceLatest(const std::string& contract, const std::string& data);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
