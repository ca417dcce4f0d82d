#pragma once

#include "core/ethereum/web3/EthGetTransactionByHash.h"
#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_getTransactionByHash" of a transaction hash: the transaction record; null (unknown) settles (4,
// "Transaction not found"), another non-object (0, "").
class RequestTransactionByHash : public Web3Request<EthGetTransactionByHash> {
public:
    explicit RequestTransactionByHash(const std::string& hash);
    template <JsonText Hash>
    explicit RequestTransactionByHash(const Hash& hash) : RequestTransactionByHash(hash.template get<std::string>()) {}

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
