/*
 * Asks for a fee estimate and hands the number on as text.
 */
#include "core/bitcoin/electrum/RequestEstimateFeeMessage.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

RequestEstimateFeeMessage::RequestEstimateFeeMessage(int blocks)
    : ElectrumRequest(QStringLiteral("blockchain.estimatefee"), {QString::number(blocks)}) {}

void RequestEstimateFeeMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::string> {
        if (!result.is_number()) {
            return std::nullopt;
        }
        // The text may be in exponent form, as 0.00001 becomes "1e-05", so a reader of it must
        // accept that notation.
        return result.dump();
    });
}

}  // namespace velkor::core::bitcoin::electrum
