#pragma once

#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/ElectrumRequest.h"

namespace velkor::core::bitcoin::electrum {

// "blockchain.scripthash.get_balance" of a script hash. An empty result object settles (4, "Empty or null result").
class RequestBalanceMessage : public ElectrumRequest<BtcBalance> {
public:
    explicit RequestBalanceMessage(const std::string& scriptHash);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::bitcoin::electrum
