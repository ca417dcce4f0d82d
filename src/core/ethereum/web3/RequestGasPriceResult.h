/*
 * Declares the parameterless gas price request; a result that is not text settles nothing.
 */
#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_gasPrice": wei per gas.
class RequestGasPriceResult : public Web3Request<uint256_t> {
public:
    RequestGasPriceResult();

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
