#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_getTransactionReceipt" of a transaction hash: the address of the contract the transaction
// created; settles nothing when there is none (yet).
class RequestContractAddressByHash : public Web3Request<std::string> {
public:
    explicit RequestContractAddressByHash(const std::string& hash);
    template <JsonText Hash>
    explicit RequestContractAddressByHash(const Hash& hash) : RequestContractAddressByHash(hash.template get<std::string>()) {}

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
