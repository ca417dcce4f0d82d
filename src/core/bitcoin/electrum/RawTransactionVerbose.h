#pragma once

#include "core/bitcoin/electrum/TransactionVerbose.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::core::bitcoin::chain {
class Transaction;
}

namespace velkor::core::bitcoin::electrum {

// The segwit address part of a network, used to name the witness outputs of a transaction read
// from its bytes; empty leaves their address list empty.
struct AddressFormat {
    std::string bech32_hrp;
};

// The verbose form of a transaction read from its own bytes: id, witness hash, sizes, inputs,
// outputs (values in whole coins of 10^8 units, script hex and template) as the bytes say; the
// block, time and confirmation fields stay empty, for the caller to fill from a checked proof.
// A coinbase input has an empty txid, and an input carries a witness list only when it has items.
TransactionVerbose VerboseFromTransaction(const chain::Transaction& transaction, const AddressFormat& format = {});

// The transaction of `rawHex` when its bytes parse and hash (without witnesses) to `txid`
// (display-order hex, any case); no value otherwise, whatever the server that sent them says.
std::optional<TransactionVerbose> VerboseFromRaw(const std::string& txid, const std::string& rawHex,
                                                 const AddressFormat& format = {});

}  // namespace velkor::core::bitcoin::electrum
