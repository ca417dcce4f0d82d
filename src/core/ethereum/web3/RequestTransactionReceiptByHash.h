#pragma once

#include "core/ethereum/web3/TransactionReceiptResponse.h"
#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_getTransactionReceipt" of a transaction hash: the mined transaction's receipt; settles nothing
// while there is none.
class RequestTransactionReceiptByHash : public Web3Request<TransactionReceiptResponse> {
public:
    explicit RequestTransactionReceiptByHash(const std::string& hash);
    template <JsonText Hash>
    explicit RequestTransactionReceiptByHash(const Hash& hash) : RequestTransactionReceiptByHash(hash.template get<std::string>()) {}

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
