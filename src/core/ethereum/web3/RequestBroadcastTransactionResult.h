#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_sendRawTransaction" of the signed transaction ("0x" and hex): the transaction hash.
class RequestBroadcastTransactionResult : public Web3Request<std::string> {
public:
    explicit RequestBroadcastTransactionResult(const std::string& signedHex);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
