#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::bitcoin::electrum {

// A server's Merkle branch of a transaction: the block height it names, the sibling hashes from
// the leaf up (display-order hex, as servers write them) and the transaction's position in the
// block. A claim until its root is found in a checked header.
struct MerkleProof {
    int64_t block_height = 0;
    std::vector<std::string> merkle;
    int64_t pos = 0;
};

// "blockchain.transaction.get_merkle" of a transaction id at a height.
class RequestMerkleMessage : public ElectrumRequest<MerkleProof> {
public:
    RequestMerkleMessage(const std::string& txid, int64_t height);
    // The same for a (txid, height) pair, as a list of requests sent together names them.
    explicit RequestMerkleMessage(const std::pair<std::string, int64_t>& txidAndHeight)
        : RequestMerkleMessage(txidAndHeight.first, txidAndHeight.second) {}

    // Settles with the proof; a result without a whole non-negative "block_height" and "pos", or
    // whose "merkle" is not a list of 64-digit hex texts, settles (2, "malformed merkle proof").
    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::bitcoin::electrum
