#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"

namespace velkor::core::bitcoin::electrum {

// "blockchain.transaction.get" of a transaction id with the verbose flag.
class RequestTransactionVerboseMessage : public ElectrumRequest<TransactionVerbose> {
public:
    explicit RequestTransactionVerboseMessage(const std::string& txid);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::bitcoin::electrum
