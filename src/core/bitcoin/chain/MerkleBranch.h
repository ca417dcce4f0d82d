#pragma once

// Proof that a transaction is in a block: the path of sibling hashes from its id up to the Merkle
// root of the block's header, as Electrum servers give it ("blockchain.transaction.get_merkle").

#include "core/bitcoin/chain/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::bitcoin::chain {

// The root that the branch leads to from the txid at the position (the transaction's index in the
// block; bit i says whether the node at level i is a right child). All hashes in internal byte
// order. Throws std::runtime_error("merkle position beyond branch") when the position has a bit
// set at or above the branch length, since the same branch would then prove several positions.
// A 64-byte transaction can pose as an inner node; callers that need to exclude that check the
// transaction's size themselves.
Hash32 MerkleRootFromBranch(const Hash32& txid, const std::vector<Hash32>& branch, uint64_t position);

// True when the branch from the txid at the position leads to the root; false for a position
// beyond the branch or any other root.
bool VerifyMerkleBranch(const Hash32& txid, const std::vector<Hash32>& branch, uint64_t position,
                        const Hash32& merkleRoot);

// The branch of a server's reply: each entry display-order hex (64 digits), turned into internal
// order. No value when any entry is not exactly 64 hex digits.
std::optional<std::vector<Hash32>> MerkleBranchFromHex(const std::vector<std::string>& hexHashes);

}  // namespace velkor::core::bitcoin::chain
