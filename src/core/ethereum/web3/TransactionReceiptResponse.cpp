/*
 * Copies a receipt from JSON into its struct: first the plain texts, then the optional ones, then
 * the fields with rules of their own, and last the logs through TransactionLogFromJson. Nothing is
 * rolled back on a throw, so the receipt may be left partly filled.
 */
#include "core/ethereum/web3/TransactionReceiptResponse.h"

#include <nlohmann/json.hpp>

namespace velkor::core::ethereum {

void TransactionReceiptFromJson(const nlohmann::json& json, web3::TransactionReceiptResponse& receipt) {
    using Receipt = web3::TransactionReceiptResponse;
    const std::pair<const char*, std::string Receipt::*> texts[] = {
        {"transactionHash", &Receipt::transactionHash}, {"transactionIndex", &Receipt::transactionIndex},
        {"blockHash", &Receipt::blockHash},             {"blockNumber", &Receipt::blockNumber},
        {"from", &Receipt::from},                       {"cumulativeGasUsed", &Receipt::cumulativeGasUsed},
        {"gasUsed", &Receipt::gasUsed},                 {"logsBloom", &Receipt::logsBloom},
        {"v", &Receipt::v},                             {"r", &Receipt::r},
        {"s", &Receipt::s},
    };
    for (const auto& [key, member] : texts) {
        if (json.contains(key)) {
            receipt.*member = json.at(key).get<std::string>();
        }
    }
    const std::pair<const char*, std::optional<std::string> Receipt::*> optionals[] = {
        {"effectiveGasPrice", &Receipt::effectiveGasPrice}, {"status", &Receipt::status}, {"root", &Receipt::root}};
    for (const auto& [key, member] : optionals) {
        if (json.contains(key)) {
            receipt.*member = json.at(key).get<std::string>();
        }
    }
    // "to" is null when the transaction creates a contract.
    if (json.contains("to") && json.at("to").is_string()) {
        receipt.to = json.at("to").get<std::string>();
    }
    // Null is the normal value for a transaction that creates no contract. A number here still
    // throws, whereas under "to" it would be skipped.
    if (json.contains("contractAddress") && !json.at("contractAddress").is_null()) {
        receipt.contractAddress = json.at("contractAddress").get<std::string>();
    }
    if (json.contains("logs")) {
        const nlohmann::json& logs = json.at("logs");
        // Checked by hand because the library also lets a loop run over an object or null, which
        // would not raise an error by itself.
        if (!logs.is_array()) {
            throw nlohmann::json::type_error::create(302, std::string("type must be array, but is ") + logs.type_name(),
                                                     &logs);
        }
        // Done before the loop so that an empty array gives an empty list, distinct from the unset
        // optional of a receipt without "logs". Entries from an earlier read are dropped.
        receipt.logs.emplace();
        for (const nlohmann::json& entry : logs) {
            TransactionLogFromJson(entry, receipt.logs->emplace_back());
        }
    }
}

}  // namespace velkor::core::ethereum
