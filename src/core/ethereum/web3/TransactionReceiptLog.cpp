/*
 * Fills a TransactionReceiptLog by the same steps as the TransactionLog overload of this function.
 * The two share no code, so a change to the accepted keys or types in one does not reach the
 * other.
 */
#include "core/ethereum/web3/TransactionReceiptLog.h"

#include <nlohmann/json.hpp>

namespace velkor::core::ethereum {

void TransactionLogFromJson(const nlohmann::json& json, web3::TransactionReceiptLog& log) {
    if (json.contains("transactionHash")) {
        log.transactionHash = json.at("transactionHash").get<std::string>();
    }
    if (json.contains("topics")) {
        log.topics = json.at("topics").get<std::vector<std::string>>();
    }
    const std::pair<const char*, std::optional<std::string> web3::TransactionReceiptLog::*> texts[] = {
        {"data", &web3::TransactionReceiptLog::data},
        {"type", &web3::TransactionReceiptLog::type},
        {"id", &web3::TransactionReceiptLog::id},
        {"address", &web3::TransactionReceiptLog::address},
        {"blockHash", &web3::TransactionReceiptLog::blockHash},
        {"blockNumber", &web3::TransactionReceiptLog::blockNumber},
        {"logIndex", &web3::TransactionReceiptLog::logIndex},
        {"transactionIndex", &web3::TransactionReceiptLog::transactionIndex},
    };
    // An absent key keeps the member's earlier value. A key present with null is not treated as
    // absent: the conversion to a string throws.
    for (const auto& [key, member] : texts) {
        if (json.contains(key)) {
            log.*member = json.at(key).get<std::string>();
        }
    }
    if (json.contains("removed")) {
        log.removed = json.at("removed").get<bool>();
    }
}

}  // namespace velkor::core::ethereum
