#pragma once

#include "core/bitcoin/chain/BlockHeader.h"
#include "core/bitcoin/chain/Bytes.h"
#include "core/bitcoin/chain/ChainWork.h"
#include "core/bitcoin/chain/HeaderChainParams.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::bitcoin::chain {

// The headers from the checkpoint on that this wallet checked itself: each links to the one
// before, meets the target its bits claim, claims no easier target than the limit, follows the
// retarget rule where the network has it, and is later than the median time of the 11 before it
// (where those are held). A server's word that a block exists counts only once its header is here.
// Not checked: the version floor of soft forks and the two-hour limit on future times (which
// needs a clock); a chain of such headers still costs its full work.
// Not thread-safe: the owner serialises all calls.
class HeaderChain {
public:
    // What Connect did with a batch.
    struct AddResult {
        enum class Kind {
            Extended,     // the batch's new headers now follow the old tip
            Reorganised,  // the batch had more work and replaced the chain from fork_height on
            Ignored,      // nothing changed: the batch was already held, or a competing branch had
                          // no more work than the part it would replace
            Rejected,     // a header failed a check; nothing changed
        };
        Kind kind = Kind::Ignored;
        int64_t fork_height = -1;      // Reorganised: the first height replaced
        int64_t rejected_height = -1;  // Rejected: the height of the refused header, or -1
        std::string reason;            // Rejected: why, in a few lower-case words
    };

    // An empty chain that trusts the checkpoint of the params. Throws std::runtime_error("invalid
    // chain params") when the limit bits do not decode, the interval or timespan is not positive,
    // the checkpoint height is negative, or a retarget network's checkpoint does not start a
    // period.
    explicit HeaderChain(const HeaderChainParams& params);

    // Checks the headers as the chain from startHeight on and takes them: as an extension when
    // startHeight is the next height, or, when they start lower and differ from the held headers,
    // as a competing branch that replaces the held part above the fork only if its total work is
    // greater (equal work keeps the branch seen first, as nodes do, so a server cannot flip the
    // chain back and forth with equal-work branches). A competing branch comes whole in one batch,
    // from at or before its fork. The first header of an empty chain is the checkpoint's own, at
    // its height. All or nothing: a batch with one refused header changes nothing (Rejected), as
    // does a batch that starts below the checkpoint or above the next height.
    AddResult Connect(int64_t startHeight, const std::vector<BlockHeader>& headers);

    // The height of the newest header; one below the checkpoint's height while the chain is empty,
    // so that TipHeight() + 1 is always where the next batch starts.
    int64_t TipHeight() const;
    // The checkpoint's height: the lowest height the chain can hold.
    int64_t BaseHeight() const { return params_.checkpoint_height; }
    // The header held at the height; no value outside the held range.
    std::optional<BlockHeader> At(int64_t height) const;
    // The hash of the header held at the height; no value outside the held range.
    std::optional<Hash32> HashAt(int64_t height) const;
    // The height of the held header with this hash (internal order); no value when none is held.
    std::optional<int64_t> HeightOf(const Hash32& hash) const;
    // The work of the held headers from the checkpoint's on; zero while the chain is empty.
    ChainWork TipWork() const;
    // The median of the times of the 11 headers ending at the height (height - 10 .. height), the
    // block's median time past as consensus defines it, with fewer headers only below height 10.
    // No value when the height or any of those headers is not held.
    std::optional<int64_t> MedianTimePast(int64_t height) const;

    // The chain in a file's form: the checkpoint it trusts and every held header. Cannot fail.
    Bytes Save() const;
    // The chain that Save wrote, every header checked again: loading stops before the first header
    // that fails (a damaged or cut file loses the rest, which is downloaded again). No value when
    // the bytes are no saved chain, or one with another checkpoint; throws as the constructor
    // for invalid params.
    static std::optional<HeaderChain> Load(const HeaderChainParams& params, const Bytes& bytes);

private:
    struct Checked;

    // How many of the batch's headers, from the fork on, pass the checks, with their hashes and
    // work; the first failure's height and reason are in `checked`.
    void CheckBatch(int64_t startHeight, int64_t fork, const std::vector<BlockHeader>& batch,
                    const std::vector<Hash32>& batchHashes, Checked& checked) const;
    void Truncate(int64_t height);
    void Append(const BlockHeader& header, const Hash32& hash, const ChainWork& work);

    HeaderChainParams params_;
    Target pow_limit_{};
    std::vector<BlockHeader> headers_;  // headers_[i] is at height checkpoint_height + i
    std::vector<Hash32> hashes_;
    std::vector<ChainWork> total_work_;  // from the checkpoint's header through this one
    std::map<Hash32, int64_t> heights_;
};

}  // namespace velkor::core::bitcoin::chain
