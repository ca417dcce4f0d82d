/*
 * Keeps a checked chain of block headers in parallel vectors, indexed by height minus the
 * checkpoint height, with a map from hash back to height. Connect and Load both pass candidates
 * through CheckBatch, which leaves the chain as it is, and store the accepted ones with Append.
 * Connect takes a batch whole or not at all and calls Truncate first when a heavier branch wins;
 * Load keeps whatever came before the first failure. Truncate and Append must keep all four
 * containers in step, because TipHeight counts headers_ alone and the lookups index the others by
 * it.
 */
#include "core/bitcoin/chain/HeaderChain.h"

#include "core/bitcoin/chain/ByteReader.h"
#include "core/bitcoin/chain/ByteWriter.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace velkor::core::bitcoin::chain {

namespace {

// "VHC1": a file of another kind or format version loads nothing rather than being misread.
constexpr uint8_t kMagic[4] = {'V', 'H', 'C', '1'};
constexpr size_t kStoredHeaderSize = 80;
// Magic 4, checkpoint height 8 and checkpoint hash 32: 44 bytes before the first header.
constexpr size_t kPreambleSize = sizeof(kMagic) + 8 + 32;
constexpr int64_t kMedianSpan = 11;

// The held headers below the fork and the batch's from the fork on: the chain a batch would make.
struct View {
    int64_t base;
    const std::vector<BlockHeader>& held;
    const std::vector<Hash32>& held_hashes;
    // The first height read from the batch; lower ones come from the held vectors.
    int64_t fork;
    // The height of batch[0], at or below `fork`. Batch headers between the two repeat held ones,
    // so they are never read from here.
    int64_t start;
    const std::vector<BlockHeader>& batch;
    const std::vector<Hash32>& batch_hashes;

    const BlockHeader& Header(int64_t height) const {
        return height < fork ? held[size_t(height - base)] : batch[size_t(height - start)];
    }
    const Hash32& HashAt(int64_t height) const {
        return height < fork ? held_hashes[size_t(height - base)] : batch_hashes[size_t(height - start)];
    }
};

// The median of the times of the headers from `first` through `last`.
int64_t MedianTime(const View& view, int64_t first, int64_t last) {
    std::vector<int64_t> times;
    times.reserve(size_t(last - first + 1));
    for (int64_t height = first; height <= last; ++height) {
        times.push_back(view.Header(height).time);
    }
    std::sort(times.begin(), times.end());
    // Eleven times give index 5, the exact middle. An even count takes the upper of the two middle
    // ones: index 2 of 4.
    return times[times.size() / 2];
}

}  // namespace

// What CheckBatch found: work[i] belongs to height fork + i, and `count` covers only the headers
// before the first failure. The height and reason keep their defaults when all pass.
struct HeaderChain::Checked {
    size_t count = 0;
    std::vector<ChainWork> work;
    int64_t failed_height = -1;
    std::string reason;
};

HeaderChain::HeaderChain(const HeaderChainParams& params) : params_(params) {
    const auto limit = TargetFromBits(params.pow_limit_bits);
    // The interval is tested for being positive before it divides the checkpoint height, so a zero
    // interval is refused rather than divided by.
    if (!limit || params.retarget_interval <= 0 || params.target_timespan <= 0 || params.checkpoint_height < 0 ||
        (params.retarget && params.checkpoint_height % params.retarget_interval != 0)) {
        throw std::runtime_error("invalid chain params");
    }
    pow_limit_ = *limit;
}

void HeaderChain::CheckBatch(int64_t startHeight, int64_t fork, const std::vector<BlockHeader>& batch,
                             const std::vector<Hash32>& batchHashes, Checked& checked) const {
    const int64_t base = params_.checkpoint_height;
    const View view{base, headers_, hashes_, fork, startHeight, batch, batchHashes};
    const int64_t end = startHeight + int64_t(batch.size());
    // Goes upwards and stops at the first failure, so each header is judged against predecessors
    // that have passed already. At the fork itself the predecessor comes from the held chain.
    for (int64_t height = fork; height < end; ++height) {
        const BlockHeader& header = view.Header(height);
        const Hash32& hash = view.HashAt(height);
        const auto fail = [&](const char* reason) {
            checked.failed_height = height;
            checked.reason = reason;
        };
        if (height == base) {
            // The checkpoint's header is trusted by its hash alone: what came before it is not held.
            if (hash != params_.checkpoint_hash) {
                return fail("not the checkpoint");
            }
        } else {
            if (header.previous != view.HashAt(height - 1)) {
                return fail("does not link");
            }
        }
        const auto target = TargetFromBits(header.bits);
        if (!target) {
            return fail("invalid bits");
        }
        if (*target > pow_limit_) {
            return fail("bits easier than the limit");
        }
        if (!HashMeetsTarget(hash, *target)) {
            return fail("hash above target");
        }
        if (height > base && params_.retarget) {
            const BlockHeader& last = view.Header(height - 1);
            if (height % params_.retarget_interval != 0) {
                if (header.bits != last.bits) {
                    return fail("bits changed between retargets");
                }
            } else {
                // The checkpoint starts a period, so the first block of this one is held.
                const BlockHeader& first = view.Header(height - params_.retarget_interval);
                // With an interval of 2016, height 4032 takes the time of 4031 less that of 2016.
                // Both are widened to signed 64 bits first, so a last header timed before the
                // first gives a negative span instead of wrapping.
                const int64_t actual = int64_t(last.time) - int64_t(first.time);
                if (header.bits !=
                    RetargetBits(last.bits, actual, params_.target_timespan, params_.pow_limit_bits)) {
                    return fail("wrong retarget bits");
                }
            }
        }
        // Only where all 11 earlier headers are held (or the chain starts at genesis, where
        // consensus takes fewer): just above a later checkpoint the rule cannot be checked.
        const int64_t firstTime = std::max<int64_t>(height - kMedianSpan, 0);
        // Above a checkpoint at 2016, heights 2017 to 2026 skip this test, and 2027 is the first
        // with eleven held headers before it. In a chain from 0, height 5 uses the median of 0 to
        // 4.
        if (height > base && firstTime >= base && header.time <= MedianTime(view, firstTime, height - 1)) {
            return fail("time not after median time past");
        }
        ++checked.count;
        checked.work.push_back(WorkFromTarget(*target));
    }
}

HeaderChain::AddResult HeaderChain::Connect(int64_t startHeight, const std::vector<BlockHeader>& headers) {
    // Starts as Ignored, so the plain returns below report that nothing changed.
    AddResult result;
    const auto reject = [&](int64_t height, std::string reason) {
        result.kind = AddResult::Kind::Rejected;
        result.rejected_height = height;
        result.reason = std::move(reason);
        return result;
    };
    const int64_t base = params_.checkpoint_height;
    if (startHeight < base) {
        return reject(startHeight, "starts below the checkpoint");
    }
    if (startHeight > TipHeight() + 1) {
        return reject(startHeight, "does not connect");
    }
    // Keeps startHeight plus the batch size within int64_t. The subtraction cannot overflow, since
    // startHeight is at least the checkpoint height, which is not negative.
    if (headers.size() > size_t(std::numeric_limits<int64_t>::max() - startHeight)) {
        return reject(startHeight, "too many headers");
    }
    std::vector<Hash32> hashes;
    hashes.reserve(headers.size());
    for (const auto& header : headers) {
        hashes.push_back(header.Hash());
    }
    // Headers the chain already holds are skipped; the first that differs is the fork.
    size_t same = 0;
    while (same < headers.size() && startHeight + int64_t(same) <= TipHeight() &&
           hashes_[size_t(startHeight + int64_t(same) - base)] == hashes[same]) {
        ++same;
    }
    // An empty batch also ends here.
    if (same == headers.size()) {
        return result;
    }
    const int64_t fork = startHeight + int64_t(same);
    Checked checked;
    CheckBatch(startHeight, fork, headers, hashes, checked);
    if (checked.count != headers.size() - same) {
        return reject(checked.failed_height, checked.reason);
    }
    // Work up to the fork plus the branch's own. With base 0, tip 100 and a fork at 100,
    // total_work_[99] plus the new headers is weighed against TipWork, so the shared part counts
    // on both sides.
    ChainWork total = fork > base ? total_work_[size_t(fork - 1 - base)] : ChainWork();
    for (const auto& work : checked.work) {
        total += work;
    }
    const bool competing = fork <= TipHeight();
    if (competing && total <= TipWork()) {
        return result;
    }
    // Must follow the work comparison, which needs the old tip, and precede Append, which places
    // each header just above the current tip.
    if (competing) {
        Truncate(fork);
    }
    for (size_t i = same; i < headers.size(); ++i) {
        Append(headers[i], hashes[i], checked.work[i - same]);
    }
    result.kind = competing ? AddResult::Kind::Reorganised : AddResult::Kind::Extended;
    result.fork_height = competing ? fork : -1;
    return result;
}

void HeaderChain::Truncate(int64_t height) {
    const size_t keep = size_t(height - params_.checkpoint_height);
    // The map entries go first, while hashes_ still holds the keys to erase.
    for (size_t i = keep; i < hashes_.size(); ++i) {
        heights_.erase(hashes_[i]);
    }
    headers_.resize(keep);
    hashes_.resize(keep);
    total_work_.resize(keep);
}

void HeaderChain::Append(const BlockHeader& header, const Hash32& hash, const ChainWork& work) {
    // Must run before headers_ grows, because TipHeight is derived from its size; afterwards the
    // recorded height would be one too high.
    heights_[hash] = TipHeight() + 1;
    total_work_.push_back(TipWork() + work);
    headers_.push_back(header);
    hashes_.push_back(hash);
}

int64_t HeaderChain::TipHeight() const { return params_.checkpoint_height + int64_t(headers_.size()) - 1; }

std::optional<BlockHeader> HeaderChain::At(int64_t height) const {
    if (height < params_.checkpoint_height || height > TipHeight()) {
        return std::nullopt;
    }
    return headers_[size_t(height - params_.checkpoint_height)];
}

std::optional<Hash32> HeaderChain::HashAt(int64_t height) const {
    if (height < params_.checkpoint_height || height > TipHeight()) {
        return std::nullopt;
    }
    return hashes_[size_t(height - params_.checkpoint_height)];
}

// Hashes of headers replaced in a reorganisation are no longer found, because Truncate removes
// them.
std::optional<int64_t> HeaderChain::HeightOf(const Hash32& hash) const {
    const auto found = heights_.find(hash);
    if (found == heights_.end()) {
        return std::nullopt;
    }
    return found->second;
}

ChainWork HeaderChain::TipWork() const { return total_work_.empty() ? ChainWork() : total_work_.back(); }

std::optional<int64_t> HeaderChain::MedianTimePast(int64_t height) const {
    // Includes the header at `height` itself: 100 covers 90 to 100, the same window that
    // CheckBatch uses for a header at 101.
    const int64_t first = std::max<int64_t>(height - (kMedianSpan - 1), 0);
    if (first < params_.checkpoint_height || height > TipHeight()) {
        return std::nullopt;
    }
    const std::vector<BlockHeader> noBatch;
    const std::vector<Hash32> noHashes;
    // With the fork just past the tip, each height asked for is read from the held vectors and the
    // empty batch is never indexed.
    const View view{params_.checkpoint_height, headers_, hashes_, TipHeight() + 1, TipHeight() + 1, noBatch, noHashes};
    return MedianTime(view, first, height);
}

// Hashes and work are not written; Load computes them again from the headers.
Bytes HeaderChain::Save() const {
    Bytes out;
    out.reserve(kPreambleSize + headers_.size() * kStoredHeaderSize);
    ByteWriter writer(out);
    writer.WriteBytes(kMagic, sizeof(kMagic));
    writer.WriteUint64(uint64_t(params_.checkpoint_height));
    writer.WriteBytes(params_.checkpoint_hash.data(), params_.checkpoint_hash.size());
    for (const auto& header : headers_) {
        writer.WriteBytes(header.Serialize());
    }
    return out;
}

std::optional<HeaderChain> HeaderChain::Load(const HeaderChainParams& params, const Bytes& bytes) {
    HeaderChain chain(params);
    ByteReader reader(bytes);
    const auto magic = reader.ReadBytes(sizeof(kMagic));
    const auto height = reader.ReadUint64();
    const auto checkpoint = reader.ReadBytes(32);
    if (!magic || !std::equal(magic->begin(), magic->end(), kMagic) || !height ||
        int64_t(*height) != params.checkpoint_height || !checkpoint ||
        !std::equal(checkpoint->begin(), checkpoint->end(), params.checkpoint_hash.begin())) {
        return std::nullopt;
    }
    // A cut last header is dropped with the rest of what fails.
    std::vector<BlockHeader> headers;
    std::vector<Hash32> hashes;
    // Sized from the bytes really present, as the format stores no header count.
    headers.reserve(reader.Remaining() / kStoredHeaderSize);
    while (reader.Remaining() >= kStoredHeaderSize) {
        const auto header = BlockHeader::Parse(*reader.ReadBytes(kStoredHeaderSize));
        headers.push_back(*header);
        hashes.push_back(header->Hash());
    }
    Checked checked;
    // Start and fork are both the checkpoint height, so the checks read from the batch alone while
    // the chain is still empty.
    chain.CheckBatch(params.checkpoint_height, params.checkpoint_height, headers, hashes, checked);
    // Appends just the headers that passed, so a failure at the fourth leaves a chain of three.
    for (size_t i = 0; i < checked.count; ++i) {
        chain.Append(headers[i], hashes[i], checked.work[i]);
    }
    return chain;
}

}  // namespace velkor::core::bitcoin::chain
