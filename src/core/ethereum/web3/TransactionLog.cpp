/*
 * Copies the fields of one event log from JSON into a TransactionLog, key by key. A value that is
 * not an object contains no keys, so it leaves the log as it was.
 */
#include "core/ethereum/web3/TransactionLog.h"

#include <nlohmann/json.hpp>

namespace velkor::core::ethereum {

void TransactionLogFromJson(const nlohmann::json& json, web3::TransactionLog& log) {
    if (json.contains("transactionHash")) {
        log.transactionHash = json.at("transactionHash").get<std::string>();
    }
    if (json.contains("topics")) {
        log.topics = json.at("topics").get<std::vector<std::string>>();
    }
    // Pointers to members let one loop fill the optional texts, so another such field needs just
    // one more row. Fields are assigned as they are read; a throw leaves the earlier ones filled.
    const std::pair<const char*, std::optional<std::string> web3::TransactionLog::*> texts[] = {
        {"data", &web3::TransactionLog::data},
        {"type", &web3::TransactionLog::type},
        {"id", &web3::TransactionLog::id},
        {"address", &web3::TransactionLog::address},
        {"blockHash", &web3::TransactionLog::blockHash},
        {"blockNumber", &web3::TransactionLog::blockNumber},
        {"logIndex", &web3::TransactionLog::logIndex},
        {"transactionIndex", &web3::TransactionLog::transactionIndex},
    };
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
