/*
 * Simulates a single call with "eth_simulateV1" and settles the gas it used. The constructor wraps
 * the call in one block entry, and ParseResult unwraps the reply the same way, from the block
 * array through "calls" to "gasUsed". An Error thrown inside the reader becomes the settled error,
 * so the fallback at the end has no effect after it.
 */
#include "core/ethereum/web3/RequestSimulatedGas.h"

#include <QJsonObject>

namespace velkor::core::ethereum::web3 {

// Two parameters go out: the object with one block of one call, and the tag of the state to run it
// on. No state or block overrides are sent.
RequestSimulatedGas::RequestSimulatedGas(const std::string& from, const std::string& to, const std::string& gas,
                                         const std::string& value, const std::string& input)
    : Web3Request(QStringLiteral("eth_simulateV1"),
                  QJsonArray{QJsonObject{{"blockStateCalls",
                                          QJsonArray{QJsonObject{{"calls", QJsonArray{QJsonObject{
                                                                               {"from", QString::fromStdString(from)},
                                                                               {"to", QString::fromStdString(to)},
                                                                               {"gas", QString::fromStdString(gas)},
                                                                               {"value", QString::fromStdString(value)},
                                                                               {"input", QString::fromStdString(input)},
                                                                           }}}}}}},
                             QStringLiteral("pending")}) {}

void RequestSimulatedGas::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<uint256_t> {
        // One simulated block holding the one call.
        if (!result.is_array() || result.size() != 1 || !result[0].is_object()) {
            throw Error{2, "invalid result"};
        }
        const auto calls = result[0].find("calls");
        // One call was sent, so an empty list or several entries cannot be matched to it.
        if (calls == result[0].end() || !calls->is_array() || calls->size() != 1 || !(*calls)[0].is_object()) {
            throw Error{2, "invalid result"};
        }
        const nlohmann::json& call = (*calls)[0];
        const auto status = call.find("status");
        // Tested before the gas, because a failed call can report gas used as well and would pass
        // for a good answer. A missing status goes on to the gas check.
        if (status != call.end() && status->is_string() && status->get<std::string>() == "0x0") {
            throw Error{2, "simulated call failed"};
        }
        const auto used = call.find("gasUsed");
        if (used == call.end() || !used->is_string()) {
            throw Error{2, "invalid result"};
        }
        return ReadQuantity(used->get<std::string>());
    });
    // A reply without a result would otherwise leave the caller waiting for the whole time-out.
    SetError(Error{2, "invalid result"});
}

}  // namespace velkor::core::ethereum::web3
