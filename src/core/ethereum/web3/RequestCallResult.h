#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_call" of one call ({from, to, gas, value, input}) against the block tag: the data the call
// returns ("0x" and hex, "0x" for none). The call runs in the block's own context, its time stamp
// among it, and changes nothing. A call the contract refuses settles the node's error ("execution
// reverted" and the reason); a reply without a text result settles (2, "invalid result").
class RequestCallResult : public Web3Request<std::string> {
public:
    // The texts are 0x-prefixed hex, as the node takes them; `gas` is the call's limit.
    RequestCallResult(const std::string& from, const std::string& to, const std::string& gas, const std::string& value,
                      const std::string& input, const std::string& blockTag);

    void ParseResult(const nlohmann::json& reply) override;
};

// Whether a request's error text is the node's refusal of the call itself (the contract reverted
// or the call ran out of its gas), rather than a failure to ask.
bool IsCallRefusal(const std::string& message);

}  // namespace velkor::core::ethereum::web3
