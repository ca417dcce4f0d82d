/*
 * Declares the request that lists a script's unspent outputs.
 */
#pragma once

#include "core/bitcoin/UtxoData.h"
#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <vector>

namespace velkor::core::bitcoin::electrum {

// "blockchain.scripthash.listunspent" of a script hash.
class RequestUnspentMessage : public ElectrumRequest<std::vector<velkor::core::bitcoin::BtcUtxoElement>> {
public:
    explicit RequestUnspentMessage(const std::string& scriptHash);

    // Settles with one element per entry of the result array; a result that is not an array gives
    // no value.
    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::bitcoin::electrum
