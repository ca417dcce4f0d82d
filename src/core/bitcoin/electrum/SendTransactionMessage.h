#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <string>

namespace velkor::core::bitcoin::electrum {

// "blockchain.transaction.broadcast" of a signed transaction in hex: the transaction id as the server returns it.
class SendTransactionMessage : public ElectrumRequest<std::string> {
public:
    explicit SendTransactionMessage(const std::string& rawTransactionHex);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::bitcoin::electrum
