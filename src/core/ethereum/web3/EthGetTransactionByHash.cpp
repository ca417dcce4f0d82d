/*
 * Fills a transaction from a JSON object by walking a table that pairs each key with a pointer to
 * its member, so one loop applies the same rules to every field. The JSON library finds from_json
 * by its name and parameters when a caller converts to this type.
 */
#include "core/ethereum/web3/EthGetTransactionByHash.h"

#include <nlohmann/json.hpp>

namespace velkor::core::ethereum::web3 {

void from_json(const nlohmann::json& json, EthGetTransactionByHash& transaction) {
    // A new text field needs a row here, and also a place in the mayBeNull test if the node may
    // send null for it.
    const std::pair<const char*, std::string EthGetTransactionByHash::*> fields[] = {
        {"blockHash", &EthGetTransactionByHash::blockHash},
        {"blockNumber", &EthGetTransactionByHash::blockNumber},
        {"from", &EthGetTransactionByHash::from},
        {"gas", &EthGetTransactionByHash::gas},
        {"gasPrice", &EthGetTransactionByHash::gasPrice},
        {"hash", &EthGetTransactionByHash::hash},
        {"input", &EthGetTransactionByHash::input},
        {"nonce", &EthGetTransactionByHash::nonce},
        {"to", &EthGetTransactionByHash::to},
        {"transactionIndex", &EthGetTransactionByHash::transactionIndex},
        {"value", &EthGetTransactionByHash::value},
        {"v", &EthGetTransactionByHash::v},
        {"r", &EthGetTransactionByHash::r},
        {"s", &EthGetTransactionByHash::s},
    };
    for (const auto& [key, member] : fields) {
        const auto it = json.find(key);
        // A missing key leaves the member untouched, so a struct that was already filled keeps its
        // old text. JSON that is no object finds no keys at all.
        if (it == json.end()) {
            continue;
        }
        const bool mayBeNull = member == &EthGetTransactionByHash::blockHash ||
                               member == &EthGetTransactionByHash::blockNumber ||
                               member == &EthGetTransactionByHash::to ||
                               member == &EthGetTransactionByHash::transactionIndex;
        // Null is skipped like a missing key for these members; in another field, such as "from",
        // it reaches get and throws.
        if (mayBeNull && it->is_null()) {
            continue;
        }
        transaction.*member = it->get<std::string>();
    }
}

}  // namespace velkor::core::ethereum::web3
