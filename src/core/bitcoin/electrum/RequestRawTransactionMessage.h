#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <string>

namespace velkor::core::bitcoin::electrum {

// "blockchain.transaction.get" of a transaction id without the verbose flag: the transaction's
// wire form as lower-case hex. Only the bytes are taken from a server; what they say is read
// from them, and the reader checks that they hash to the id asked for.
class RequestRawTransactionMessage : public ElectrumRequest<std::string> {
public:
    explicit RequestRawTransactionMessage(const std::string& txid);

    // Settles with the hex; a result that is not an even-length hex text settles (2, "malformed
    // raw transaction").
    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::bitcoin::electrum
