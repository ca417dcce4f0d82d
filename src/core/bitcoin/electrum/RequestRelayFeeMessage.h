#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <string>

namespace velkor::core::bitcoin::electrum {

// The server's minimum relay fee rate, in whole coins per 1000 virtual bytes, as JSON number text.
// Protocol versions before 1.6 answer it through "blockchain.relayfee"; 1.6 removed that method
// and gives the rate as "minrelaytxfee" of "mempool.get_info".
class RequestRelayFeeMessage : public ElectrumRequest<std::string> {
public:
    // `protocolVersion` is the version the server chose ("1.4", "1.6").
    explicit RequestRelayFeeMessage(const std::string& protocolVersion);

    // Settles with the number's text; a result without a number settles (2, "no relay fee").
    void ParseResult(const nlohmann::json& reply) override;

private:
    bool mempool_info_;
};

}  // namespace velkor::core::bitcoin::electrum
