#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"

namespace velkor::core::bitcoin::electrum {

// "blockchain.transaction.get" of a transaction id with the verbose flag. The outputs' values
// are coin amounts written as decimal numbers, read from the text the server sent.
class RequestTransactionVerboseMessage : public ElectrumRequest<TransactionVerbose> {
public:
    explicit RequestTransactionVerboseMessage(const std::string& txid);

    void ParseResult(const nlohmann::json& reply) override;
    bool KeepsNumberText() const override { return true; }
};

}  // namespace velkor::core::bitcoin::electrum
