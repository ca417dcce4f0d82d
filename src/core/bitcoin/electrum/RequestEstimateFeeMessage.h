#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <string>

namespace velkor::core::bitcoin::electrum {

// "blockchain.estimatefee" for a target in blocks: the number as JSON text ("-1" when the server has no estimate), in whole coins per 1000 virtual bytes.
class RequestEstimateFeeMessage : public ElectrumRequest<std::string> {
public:
    explicit RequestEstimateFeeMessage(int blocks);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::bitcoin::electrum
