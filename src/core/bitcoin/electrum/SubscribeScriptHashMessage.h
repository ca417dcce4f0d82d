#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <string>

namespace velkor::core::bitcoin::electrum {

// "blockchain.scripthash.subscribe" of a script hash: the status as JSON text, quotes included
// (null for a script without history).
class SubscribeScriptHashMessage : public ElectrumRequest<std::string> {
public:
    explicit SubscribeScriptHashMessage(const std::string& scriptHash);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::bitcoin::electrum
