/*
 * Runs a contract call on the node without sending a transaction and settles the returned data as
 * text. IsCallRefusal then helps a caller tell an error caused by the call itself from other
 * failures.
 */
#include "core/ethereum/web3/RequestCallResult.h"

#include <QJsonObject>

#include <algorithm>
#include <cctype>

namespace velkor::core::ethereum::web3 {

// The params are positional: the call object first, then the block tag.
RequestCallResult::RequestCallResult(const std::string& from, const std::string& to, const std::string& gas,
                                     const std::string& value, const std::string& input, const std::string& blockTag)
    : Web3Request(QStringLiteral("eth_call"),
                  QJsonArray{QJsonObject{{"from", QString::fromStdString(from)},
                                         {"to", QString::fromStdString(to)},
                                         {"gas", QString::fromStdString(gas)},
                                         {"value", QString::fromStdString(value)},
                                         {"input", QString::fromStdString(input)}},
                             QString::fromStdString(blockTag)}) {}

void RequestCallResult::ParseResult(const nlohmann::json& reply) {
    // This must run before SetError below, which follows on every normal return: the text or the
    // node's own error has to be settled first, and the fallback relies on that first outcome
    // standing.
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::string> {
        if (!result.is_string()) {
            return std::nullopt;
        }
        return result.get<std::string>();
    });
    // A reply without a text result would otherwise leave the caller waiting for the whole time-out.
    SetError(Error{2, "invalid result"});
}

bool IsCallRefusal(const std::string& message) {
    std::string lower = message;
    // The unsigned char parameter matters, since std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII text.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // "Execution Reverted" matches through "revert"; a text such as "connection refused" matches
    // neither phrase and gives false.
    return lower.find("revert") != std::string::npos || lower.find("out of gas") != std::string::npos;
}

}  // namespace velkor::core::ethereum::web3
