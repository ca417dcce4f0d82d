/*
 * Subscribes to block headers and takes the height out of the immediate answer.
 */
#include "core/bitcoin/electrum/RequestTipHeightMessage.h"

#include "core/Error.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

RequestTipHeightMessage::RequestTipHeightMessage()
    : ElectrumRequest(QStringLiteral("blockchain.headers.subscribe"), {}) {}

void RequestTipHeightMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<int64_t> {
        const auto height = result.is_object() ? result.find("height") : result.end();
        // The order matters: the iterator may be read only once the result is known to be an
        // object that has the key, and the number only once it is known to be an integer.
        if (!result.is_object() || height == result.end() || !height->is_number_integer() ||
            height->get<int64_t>() < 0) {
            throw Error{2, "no tip height"};
        }
        return height->get<int64_t>();
    });
}

}  // namespace velkor::core::bitcoin::electrum
