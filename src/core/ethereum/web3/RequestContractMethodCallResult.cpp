/*
 * Runs a read-only contract call and settles the returned word as a number. It parses the text
 * itself, so that an unreadable result gets its own error.
 */
#include "core/ethereum/web3/RequestContractMethodCallResult.h"

#include <QJsonObject>

namespace velkor::core::ethereum::web3 {

RequestContractMethodCallResult::RequestContractMethodCallResult(const std::string& contract,
                                                                 const std::string& data,
                                                                 const std::string& blockTag)
    : Web3Request(QStringLiteral("eth_call"),
                  QJsonArray{QJsonObject{{"to", QString::fromStdString(contract)}, {"data", QString::fromStdString(data)}},
                             QString::fromStdString(blockTag)}) {}

void RequestContractMethodCallResult::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<uint256_t> {
        // A result that is no text gives no value and does not reach the parse error below.
        if (!result.is_string()) {
            return std::nullopt;
        }
        try {
            // The whole text is read as one number: "0x" gives 0, while two words of which the
            // first is 1 exceed 256 bits and throw.
            return ReadQuantity(result.get<std::string>());
        } catch (const std::exception&) {
            // Replaces both of ReadQuantity's messages, bad character and number too large, with
            // one fixed error.
            throw Error{1, "failed to parse result"};
        }
    });
}

}  // namespace velkor::core::ethereum::web3
