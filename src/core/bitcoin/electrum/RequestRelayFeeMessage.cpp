/*
 * Asks for the minimum relay fee by the method that fits the server's protocol version. The choice
 * made in the constructor is kept in mempool_info_, since ParseResult must look for the number in
 * a different place for each method.
 */
#include "core/bitcoin/electrum/RequestRelayFeeMessage.h"

#include "core/bitcoin/electrum/ServerVersionMessage.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

namespace {

// The parts compare as numbers from the left, so 1.10 counts as later than 1.6, which a text
// comparison would get wrong. A version that does not parse selects the older method.
bool UsesMempoolInfo(const std::string& protocolVersion) {
    const auto version = ServerVersionMessage::ParseVersion(protocolVersion);
    return version && *version >= std::array<int, 3>{1, 6, 0};
}

}  // namespace

// The version is examined twice because the base class is constructed before mempool_info_ has a
// value.
RequestRelayFeeMessage::RequestRelayFeeMessage(const std::string& protocolVersion)
    : ElectrumRequest(UsesMempoolInfo(protocolVersion) ? QStringLiteral("mempool.get_info")
                                                       : QStringLiteral("blockchain.relayfee"),
                      {}),
      mempool_info_(UsesMempoolInfo(protocolVersion)) {}

void RequestRelayFeeMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [this](const nlohmann::json& result) -> std::optional<std::string> {
        // Points at the number inside the result, or is null when the object or its key is
        // missing, so both methods share the check below.
        const nlohmann::json* rate = &result;
        if (mempool_info_) {
            const auto found = result.is_object() ? result.find("minrelaytxfee") : result.end();
            rate = result.is_object() && found != result.end() ? &*found : nullptr;
        }
        if (rate == nullptr || !rate->is_number()) {
            throw Error{2, "no relay fee"};
        }
        return rate->dump();
    });
}

}  // namespace velkor::core::bitcoin::electrum
