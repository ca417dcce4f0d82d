#pragma once

#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <vector>

namespace velkor::core::bitcoin::electrum {

// "blockchain.scripthash.get_history" of a script hash; an empty array is an empty history.
class RequestHistoryMessage : public ElectrumRequest<std::vector<BtcTransactionHistoryElement>> {
public:
    explicit RequestHistoryMessage(const std::string& scriptHash);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::bitcoin::electrum
