#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::core::ethereum::web3 {

// A transaction as "eth_getTransactionByHash" answers it; every field is the node's text
// (quantities stay hex with "0x"), empty when the node left it out or sent null.
struct EthGetTransactionByHash {
    std::string blockHash;
    std::string blockNumber;
    std::string from;
    std::string gas;
    std::string gasPrice;
    std::string hash;
    std::string input;
    std::string nonce;
    std::string to;
    std::string transactionIndex;
    std::string value;
    std::string v;
    std::string r;
    std::string s;
};

// Reads the keys present. "blockHash", "blockNumber", "to" and "transactionIndex" may be null (a
// pending transaction, a contract creation); any other present value must be a string, else the
// JSON library's type error is thrown.
void from_json(const nlohmann::json& json, EthGetTransactionByHash& transaction);

}  // namespace velkor::core::ethereum::web3
