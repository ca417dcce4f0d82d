/*
 * Folds a transaction id with its sibling hashes, level by level, into a Merkle root and compares
 * that with an expected root. Hex branches are converted to internal byte order first, since the
 * folding hashes raw bytes.
 */
#include "core/bitcoin/chain/MerkleBranch.h"

#include "core/bitcoin/chain/OutPoint.h"
#include "core/private/crypto/Crypto.h"

#include <algorithm>
#include <stdexcept>

namespace velkor::core::bitcoin::chain {

Hash32 MerkleRootFromBranch(const Hash32& txid, const std::vector<Hash32>& branch, uint64_t position) {
    // A shift by 64 or more is undefined for a 64-bit position, hence the size test first. With
    // three siblings, position 7 passes and position 8 throws.
    if (branch.size() < 64 && (position >> branch.size()) != 0) {
        throw std::runtime_error("merkle position beyond branch");
    }
    Hash32 node = txid;
    std::array<uint8_t, 64> pair{};
    for (size_t level = 0; level < branch.size(); ++level) {
        // Position 5 (binary 101) makes the node a right child at levels 0 and 2 and a left child
        // at level 1.
        const bool right = level < 64 && ((position >> level) & 1) != 0;
        const Hash32& left = right ? branch[level] : node;
        const Hash32& other = right ? node : branch[level];
        // Both halves are copied before node is overwritten, because left or other refers to it.
        std::copy(left.begin(), left.end(), pair.begin());
        std::copy(other.begin(), other.end(), pair.begin() + 32);
        node = crypto::DoubleSha256(pair.data(), pair.size());
    }
    return node;
}

bool VerifyMerkleBranch(const Hash32& txid, const std::vector<Hash32>& branch, uint64_t position,
                        const Hash32& merkleRoot) {
    // Tested here as well so that a bad position gives false instead of the exception. An empty
    // branch passes only for position 0, and then the txid itself must equal the root.
    if (branch.size() < 64 && (position >> branch.size()) != 0) {
        return false;
    }
    return MerkleRootFromBranch(txid, branch, position) == merkleRoot;
}

std::optional<std::vector<Hash32>> MerkleBranchFromHex(const std::vector<std::string>& hexHashes) {
    std::vector<Hash32> branch;
    branch.reserve(hexHashes.size());
    for (const auto& text : hexHashes) {
        const auto hash = HashFromHex(text);
        if (!hash) {
            return std::nullopt;
        }
        branch.push_back(*hash);
    }
    return branch;
}

}  // namespace velkor::core::bitcoin::chain
