/*
 * Fetches a contract's event logs from a start block to the head and turns each JSON entry into a
 * TransactionLog. The constructors differ only in the topic filter, and ParseResult serves both.
 */
#include "core/ethereum/web3/RequestContractLogs.h"

#include <QJsonObject>

namespace velkor::core::ethereum::web3 {

// The null in first place matches any event, so topic1 is compared with the second topic only. It
// must be a full 32-byte word, with an address padded by zeros on the left. The hex conversion
// adds no prefix, hence the "0x": block 255 is sent as "0xff".
RequestContractLogs::RequestContractLogs(const std::string& contract, const std::string& topic1,
                                         const uint256_t& fromBlock)
    : Web3Request(QStringLiteral("eth_getLogs"),
                  QJsonArray{QJsonObject{{"address", QString::fromStdString(contract)},
                                         {"fromBlock", QString::fromStdString("0x" + fromBlock.str(0, std::ios_base::hex))},
                                         {"toBlock", QStringLiteral("latest")},
                                         {"topics", QJsonArray{QJsonValue(), QString::fromStdString(topic1)}}}}) {}

RequestContractLogs::RequestContractLogs(const std::string& contract, const uint256_t& fromBlock)
    : Web3Request(QStringLiteral("eth_getLogs"),
                  QJsonArray{QJsonObject{{"address", QString::fromStdString(contract)},
                                         {"fromBlock", QString::fromStdString("0x" + fromBlock.str(0, std::ios_base::hex))},
                                         {"toBlock", QStringLiteral("latest")}}}) {}

void RequestContractLogs::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::vector<TransactionLog>> {
        if (!result.is_array()) {
            return std::nullopt;
        }
        std::vector<TransactionLog> logs;
        for (const nlohmann::json& entry : result) {
            // One bad entry fails the whole reply, so a caller does not take a shortened list for
            // the complete one.
            if (!entry.is_object()) {
                throw Error{2, "a log that is no object"};
            }
            TransactionLog log;
            TransactionLogFromJson(entry, log);
            logs.push_back(std::move(log));
        }
        // An empty array settles an empty list: no matching logs is a valid answer, unlike a
        // result that is no array.
        return logs;
    });
}

}  // namespace velkor::core::ethereum::web3
