/*
 * Keeps a proof-of-work-checked header chain for the network an observer is connected to, and
 * accepts a transaction's block, time and confirmations only when a Merkle branch leads from its
 * id to a root in that chain. Readers go through one path: the chain is opened for the server's
 * genesis block (from the store file, or from the checkpoint header), synced towards the server's
 * tip, then used to check proofs. When the observer's own server cannot prove a transaction, the
 * observers of the other nodes are asked, and their proofs are held against the same chain. One
 * mutex guards the chain, its genesis, the address format and the save state, and methods ending
 * in Locked expect the caller to hold it. The chain pointer may be used only after a successful
 * open or a null check.
 */
#include "core/bitcoin/observer/ChainVerifier.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/Error.h"
#include "core/bitcoin/chain/BlockHeader.h"
#include "core/bitcoin/chain/HeaderChain.h"
#include "core/bitcoin/chain/HeaderChainParams.h"
#include "core/bitcoin/chain/MerkleBranch.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/bitcoin/electrum/RequestBlockHeadersMessage.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/electrum/RequestMerkleMessage.h"
#include "core/bitcoin/electrum/RequestRawTransactionMessage.h"
#include "core/bitcoin/electrum/RequestTipHeightMessage.h"
#include "core/bitcoin/electrum/ScriptHash.h"
#include "core/bitcoin/electrum/SendTransactionMessage.h"
#include "core/bitcoin/observer/BitcoinObserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <future>
#include <utility>

namespace velkor::core::bitcoin {

namespace {

constexpr int kVerifierChannel = log::BitcoinObserver;

// The stored file: this tag, the genesis block the chain belongs to (32 bytes, internal order),
// then the chain's own stored form.
constexpr char kStoreTag[] = "velkor-headers-1";
// Leaves out the literal's terminating null, so the tag takes 16 bytes and the chain's own data
// begins at byte 16 + 32 = 48 of the file.
constexpr size_t kStoreTagSize = sizeof(kStoreTag) - 1;

// The rules of the chain whose genesis block the server shows. The public Bitcoin networks are
// known by their genesis; every other chain (a private regression chain, Orvelle) gets the
// double-SHA-256 proof of work at the easiest limit a Bitcoin-derived header can state and no
// retarget rule, which is all that is known of it.
chain::HeaderChainParams ParamsFor(const std::string& genesis) {
    // The fallback for a genesis that none of the branches below recognises.
    chain::HeaderChainParams params = chain::HeaderChainParams::Regtest();
    // The comparison is on text, so a genesis matches only as lower-case hex in display order.
    if (genesis == "000000000019d6689c085ae165831e934ff763ae46a2a6c172b3f1b60a8ce26f") {
        params = chain::HeaderChainParams::Main();
    } else if (genesis == "000000000933ea01ad0ee984209779baaec3ced90fa3f408719526f8d77f4943" ||
               genesis == "00000000da84f2bafbbc53dee25a72ae507ff4914b867c565be350b0da8bf043") {
        // The test networks' minimum-difficulty exception leaves no retarget rule to check.
        params = chain::HeaderChainParams::Regtest();
        // Only the limit differs from the fallback; the other rules stay as they are there.
        params.pow_limit_bits = 0x1d00ffff;
    } else if (genesis == "00000008819873e925422c1ff0f99f7cc9bbb232af63a077a480a3633bee1ef6") {
        params = chain::HeaderChainParams::Regtest();
        params.pow_limit_bits = 0x1e0377ae;
    }
    return params;
}

// Turns a display-order hash into the internal byte order that headers and Merkle nodes use, so a
// genesis ending in "8ce26f" starts with the byte 0x6f. The length and digit checks come first
// because exactly 32 bytes must fit the fixed array. Other input, an empty string included, gives
// nothing.
std::optional<chain::Hash32> HashFromHex(const std::string& displayHex) {
    if (displayHex.size() != 64 || !velkor::utils::IsPlainHex(displayHex)) {
        return std::nullopt;
    }
    const auto bytes = velkor::utils::FromHex(velkor::utils::ReverseHexBytes(displayHex));
    chain::Hash32 hash{};
    std::copy(bytes.begin(), bytes.end(), hash.begin());
    return hash;
}

// Parses a whole reply or none of it: one malformed header throws, so callers never see a batch
// with a gap, and the position in the result stays the offset from the first requested height.
std::vector<chain::BlockHeader> ToHeaders(const std::vector<electrum::BlockHeaderBytes>& wire) {
    std::vector<chain::BlockHeader> headers;
    headers.reserve(wire.size());
    for (const auto& bytes : wire) {
        auto header = chain::BlockHeader::Parse(chain::Bytes(bytes.begin(), bytes.end()));
        if (!header) {
            throw Error{2, "malformed block header"};
        }
        headers.push_back(*header);
    }
    return headers;
}

}  // namespace

// Only keeps its arguments. The file and the server are first touched by OpenLocked, once the
// observer knows its genesis block.
ChainVerifier::ChainVerifier(BitcoinObserver& observer, QString storeFile,
                             std::optional<velkor::config::ServerSettings::Checkpoint> checkpoint)
    : observer_(observer), store_file_(std::move(storeFile)), checkpoint_(std::move(checkpoint)) {}

// Forces the write, since SyncLocked's own saves are held to kSaveInterval and the newest headers
// may not be on disk yet.
ChainVerifier::~ChainVerifier() {
    utils::LockGuard lock(mutex_);
    SaveLocked(true);
}

// Long-running readers take a copy through CurrentFormat at their start, so a change here applies
// from the next call on and never in the middle of a batch.
void ChainVerifier::SetAddressFormat(const electrum::AddressFormat& format) {
    utils::LockGuard lock(mutex_);
    format_ = format;
}

// Leaves chain_ set and matching the server's genesis, or throws. A failure after the reset below
// leaves chain_ empty, so the next call starts the opening again, while a failure for want of a
// genesis leaves an earlier chain in place.
void ChainVerifier::OpenLocked() {
    const std::string genesis = observer_.GenesisHash();
    if (genesis.empty()) {
        throw Error{2, "the server's network is not known yet"};
    }
    if (chain_ && genesis_ == genesis) {
        return;
    }
    // A server of another chain of the same network kind (a test network after another, or an
    // Orvelle server of another chain) starts a chain of its own.
    SaveLocked(true);
    // The old chain has to be saved before this point, because SaveLocked stamps the file with
    // genesis_, which changes on the next line.
    chain_.reset();
    genesis_ = genesis;
    chain::HeaderChainParams params = ParamsFor(genesis);
    // The anchor of the chain is the configured block or, without one, the genesis block at height
    // 0. Headers below the anchor are not fetched.
    if (checkpoint_) {
        const auto hash = HashFromHex(checkpoint_->hash);
        if (!hash) {
            throw Error{2, "the configured checkpoint is not a block hash"};
        }
        params.checkpoint_height = checkpoint_->height;
        params.checkpoint_hash = *hash;
    } else {
        params.checkpoint_height = 0;
        params.checkpoint_hash = *HashFromHex(genesis);
    }
    const auto genesisHash = HashFromHex(genesis);
    // A stored chain is taken only when the tag and the genesis both match and at least one byte
    // follows them, that is, from 49 bytes on. A missing, foreign or unreadable file is no error:
    // the chain is then started afresh below.
    if (!store_file_.isEmpty()) {
        QFile file(store_file_);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray data = file.readAll();
            if (data.size() > qsizetype(kStoreTagSize + 32) && data.startsWith(QByteArray(kStoreTag, kStoreTagSize)) &&
                std::equal(genesisHash->begin(), genesisHash->end(),
                           reinterpret_cast<const uint8_t*>(data.constData()) + kStoreTagSize)) {
                const chain::Bytes body(data.begin() + qsizetype(kStoreTagSize + 32), data.end());
                if (auto loaded = chain::HeaderChain::Load(params, body)) {
                    chain_ = std::make_unique<chain::HeaderChain>(std::move(*loaded));
                    VLOG_VERBOSE(kVerifierChannel) << "Checked headers read up to height " << chain_->TipHeight();
                }
            }
        }
    }
    // A fresh chain begins with the single header at the anchor's height. Unless that header
    // extends the empty chain under the anchor's parameters, the server is on another chain and
    // chain_ stays empty.
    if (!chain_) {
        auto fresh = std::make_unique<chain::HeaderChain>(params);
        const auto wire = observer_.SendRequestWithTimeout<electrum::RequestBlockHeadersMessage>(params.checkpoint_height, 1);
        const auto result = fresh->Connect(params.checkpoint_height, ToHeaders(wire));
        if (result.kind != chain::HeaderChain::AddResult::Kind::Extended) {
            throw Error{2, "the server's block at the checkpoint is not the checkpoint"};
        }
        chain_ = std::move(fresh);
        unsaved_ = true;
    }
    // The last sync, if there was one, belonged to the previous chain, so the interval must not be
    // counted from it.
    last_sync_ = {};
}

// Opens the chain if needed and brings it up to the server's tip. Without force it returns early
// within kSyncInterval of the last sync, but the opening is done either way. The mutex stays held
// during the requests. An error from one of them leaves last_sync_ as it was, so the next unforced
// call tries again.
void ChainVerifier::SyncLocked(bool force) {
    OpenLocked();
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - last_sync_ < kSyncInterval) {
        return;
    }
    const int64_t serverTip = observer_.SendRequestWithTimeout<electrum::RequestTipHeightMessage>();
    // Catching up: the server's headers from above the chain's tip, or, when they do not link to
    // it, from further back, each step twice as far, until they meet the chain; the branch then
    // replaces the chain's top only when it carries more work.
    int64_t back = 0;
    // With the chain at 100 and the server at 103, the first round asks for 101 to 103. If 101
    // does not link, back becomes 8 and the round covers 93 to 103, then with 16 it covers 85 to
    // 103, and so on. The start never falls to the base height or below, and a branch that does
    // not link even there is refused, which ends the loop.
    for (;;) {
        const int64_t tip = chain_->TipHeight();
        // A server whose tip is not above the chain's has no further headers to give, so nothing
        // is fetched.
        if (serverTip <= tip && back == 0) {
            break;
        }
        const int64_t start = std::max<int64_t>(chain_->BaseHeight() + 1, tip + 1 - back);
        std::vector<chain::BlockHeader> branch;
        // The server may return fewer headers than asked for, so the position moves by what
        // arrived and an empty part ends the reading. The whole branch is gathered before Connect,
        // which needs all of it to weigh its work against the chain's top.
        for (int64_t from = start; from <= serverTip;) {
            const int64_t count = std::min<int64_t>(kHeadersPerRequest, serverTip - from + 1);
            auto part = ToHeaders(observer_.SendRequestWithTimeout<electrum::RequestBlockHeadersMessage>(from, count));
            if (part.empty()) {
                break;
            }
            from += int64_t(part.size());
            branch.insert(branch.end(), part.begin(), part.end());
        }
        if (branch.empty()) {
            break;
        }
        const auto result = chain_->Connect(start, branch);
        if (result.kind == chain::HeaderChain::AddResult::Kind::Extended ||
            result.kind == chain::HeaderChain::AddResult::Kind::Reorganised) {
            if (result.kind == chain::HeaderChain::AddResult::Kind::Reorganised) {
                VLOG_INFO(kVerifierChannel) << "The checked chain moved to a branch with more work from height "
                                    << result.fork_height;
            }
            unsaved_ = true;
            break;
        }
        // The branch brought nothing that changes the chain, so looking further back is pointless.
        if (result.kind == chain::HeaderChain::AddResult::Kind::Ignored) {
            break;
        }
        // Only a batch whose first header does not link to the chain is looked at from further
        // back; any other refusal is the server's fault, and the headers before the refused one
        // are kept.
        if (result.rejected_height != start || result.reason != "does not link" || start <= chain_->BaseHeight() + 1) {
            VLOG_WARN(kVerifierChannel) << "Header at height " << result.rejected_height << " refused: " << result.reason;
            // Keeps the part before the refused header: with a start of 101 and a refusal at 104,
            // the three headers 101 to 103 are connected again without the rest. The bounds keep
            // the slice non-empty and inside the branch.
            if (result.rejected_height > start && result.rejected_height - start <= int64_t(branch.size())) {
                const std::vector<chain::BlockHeader> sound(branch.begin(), branch.begin() + (result.rejected_height - start));
                const auto kept = chain_->Connect(start, sound);
                // Combined with the old value, so that earlier headers still waiting to be saved
                // are not forgotten when this slice adds nothing.
                unsaved_ = unsaved_ || kept.kind == chain::HeaderChain::AddResult::Kind::Extended ||
                           kept.kind == chain::HeaderChain::AddResult::Kind::Reorganised;
            }
            break;
        }
        // Steps of 8, 16, 32 and so on reach a deep fork in few rounds, at the price of fetching
        // the overlap again.
        back = back == 0 ? 8 : back * 2;
    }
    // Counts from before the requests, and is also set when the server's headers were refused, so
    // unforced callers do not repeat the same refusal at once.
    last_sync_ = now;
    SaveLocked(false);
}

// Writes the tag, the genesis and the chain in one go. It does nothing without a chain, without a
// change or without a file name, and unless forced it also waits out kSaveInterval.
void ChainVerifier::SaveLocked(bool force) {
    if (!chain_ || !unsaved_ || store_file_.isEmpty()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - last_save_ < kSaveInterval) {
        return;
    }
    // Set before the write, so a failing disk is tried once per interval and not on every sync.
    // unsaved_ stays true after a failure, which keeps the retry due.
    last_save_ = now;
    const auto genesisHash = HashFromHex(genesis_);
    if (!genesisHash) {
        return;
    }
    QByteArray data(kStoreTag, kStoreTagSize);
    data.append(reinterpret_cast<const char*>(genesisHash->data()), 32);
    const chain::Bytes body = chain_->Save();
    data.append(reinterpret_cast<const char*>(body.data()), qsizetype(body.size()));
    QDir().mkpath(QFileInfo(store_file_).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit, so an interrupted or
    // failed write leaves the previous store whole.
    QSaveFile file(store_file_);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        VLOG_WARN(kVerifierChannel) << "Checked headers not stored: " << file.errorString().toStdString();
        return;
    }
    unsaved_ = false;
}

// The chain must hold a header at this height; the callers have just found it there. A block
// counts as its own first confirmation: with the tip at 850, height 845 gives 6 and height 850
// gives 1.
void ChainVerifier::FillFromHeader(electrum::TransactionVerbose& tx, int64_t height) {
    const auto header = chain_->At(height);
    tx.blockhash = chain::HashToHex(header->Hash());
    tx.confirmations = chain_->TipHeight() - height + 1;
    tx.time = header->time;
    tx.blocktime = header->time;
}

// The branch may come from any server, since it is checked against this object's own chain. That
// is what lets another node prove what the observer's server could not.
bool ChainVerifier::ProveLocked(electrum::TransactionVerbose& tx, int64_t height, BitcoinObserver& via) {
    return CheckProofLocked(tx, height, via.SendRequestWithTimeout<electrum::RequestMerkleMessage>(tx.txid, height));
}

// True means the branch led to the checked header and the block fields were filled in; on false
// the transaction is unchanged. A failed catch-up throws instead, so callers must be ready for
// both. The chain must already be open.
bool ChainVerifier::CheckProofLocked(electrum::TransactionVerbose& tx, int64_t height,
                                     const electrum::MerkleProof& proof) {
    // A transaction of 64 bytes could stand for an inner node of the tree: no proof counts for it.
    const auto parsed = chain::Transaction::FromHex(tx.hex);
    const auto txid = HashFromHex(velkor::utils::ToLower(tx.txid));
    if (!parsed || !txid || parsed->SerializedSize(false) == 64) {
        return false;
    }
    // A branch for another block would be compared with the wrong root.
    if (proof.block_height != height) {
        return false;
    }
    const auto branch = chain::MerkleBranchFromHex(proof.merkle);
    if (!branch) {
        return false;
    }
    // At most two checks: one against the chain as it stands, and one after a catch-up, which may
    // have replaced the header at this height through a reorganisation.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (height > chain_->TipHeight()) {
            SyncLocked(true);
        }
        const auto header = chain_->At(height);
        if (header && chain::VerifyMerkleBranch(*txid, *branch, uint64_t(proof.pos), header->merkle_root)) {
            FillFromHeader(tx, height);
            return true;
        }
        // The server may be on a branch the chain has not seen yet: one catch-up, then the proof
        // stands or falls.
        if (attempt == 0) {
            SyncLocked(true);
        }
    }
    return false;
}

// Finds the height through the history of one output script, because a transaction appears in the
// history of the scripts it pays. Only the first usable output is looked up, and its answer is
// final, found or not. Heights of 0 and below are Electrum's marks for unmined transactions, which
// callers must tell from a block height.
std::optional<int64_t> ChainVerifier::ListedHeight(const electrum::TransactionVerbose& tx) {
    for (const auto& output : tx.vout) {
        if (output.scriptPubKey.hex.empty() || output.scriptPubKey.type == "null_data") {
            continue;
        }
        const chain::Script script(velkor::utils::FromHex(output.scriptPubKey.hex));
        const auto history =
            observer_.SendRequestWithTimeout<electrum::RequestHistoryMessage>(electrum::ScriptHashOf(script));
        const std::string wanted = velkor::utils::ToLower(tx.txid);
        for (const auto& entry : history) {
            if (velkor::utils::ToLower(entry.tx_hash) == wanted) {
                return entry.height;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Transactions gives one result per id or throws, so the single element is there.
electrum::TransactionVerbose ChainVerifier::Transaction(const std::string& txid, std::optional<int64_t> height) {
    return Transactions({txid}, {height}).front();
}

// A missing proof does not count as a refusal: such a transaction is still returned, without the
// chain's block data.
std::optional<electrum::TransactionVerbose> ChainVerifier::TransactionIfServed(const std::string& txid,
                                                                               std::optional<int64_t> height) {
    try {
        return Transaction(txid, height);
    } catch (const Error& e) {
        // A time-out, or a connection gone while waiting, says nothing of the transaction; an
        // answer of the connected server that gives no true bytes of it says it cannot back it up.
        if (e.code == 3 || observer_.GetConnectionState() != BitcoinObserver::ConnectionState::Connected) {
            throw;
        }
        VLOG_WARN(kVerifierChannel) << "Server " << observer_.ServerUrl().toString().toStdString()
                                    << " lists transaction " << txid << " but does not give it: " << e.message;
        return std::nullopt;
    }
}

// Returns one transaction per id, in the order given. Bytes that are missing or do not match their
// id fail the whole batch, while a missing proof only leaves that transaction unconfirmed. heights
// may be shorter than txids: an absent or empty entry is looked up, but a given 0 or negative
// height is taken as unmined without asking.
std::vector<electrum::TransactionVerbose> ChainVerifier::Transactions(
    const std::vector<std::string>& txids, const std::vector<std::optional<int64_t>>& heights) {
    const electrum::AddressFormat format = CurrentFormat();
    // The branches of the transactions whose height the caller knows are asked for beside their
    // bytes, and outside the lock: a server that slows each request of a busy client (ElectrumX
    // by its session cost) then works on both lists at once, and no other reader of the chain
    // waits behind a thousand answers.
    std::vector<std::pair<std::string, int64_t>> early;
    for (size_t i = 0; i < txids.size() && i < heights.size(); ++i) {
        if (heights[i] && *heights[i] > 0) {
            early.emplace_back(txids[i], *heights[i]);
        }
    }
    const auto askBranches = [this](const std::vector<std::pair<std::string, int64_t>>& asks)
        -> std::optional<std::vector<electrum::MerkleProof>> {
        try {
            return observer_.SendRequestsWithTimeout<electrum::RequestMerkleMessage>(asks);
        } catch (const Error& e) {
            // One branch refused (a listed id the server cannot back up) fails the list: each is
            // then asked for on its own.
            VLOG_VERBOSE(kVerifierChannel) << "Branches not read together: " << e.message;
            return std::nullopt;
        }
    };
    // A single branch (a swap's look at one transaction) is asked for after the bytes on this
    // thread: a thread of its own would cost more than the overlap gains.
    auto earlyBranches =
        std::async(early.size() > 1 ? std::launch::async : std::launch::deferred, askBranches, std::cref(early));
    // Fetched in one pipelined run whose results come back in argument order, so raws[i] belongs
    // to txids[i].
    std::vector<std::string> raws;
    try {
        raws = observer_.SendRequestsWithTimeout<electrum::RequestRawTransactionMessage>(txids);
    } catch (...) {
        // The branch task reads early, a local of this call, by reference, so it must have ended
        // before the exception leaves.
        earlyBranches.wait();
        throw;
    }
    std::vector<electrum::TransactionVerbose> txs;
    txs.reserve(txids.size());
    for (size_t i = 0; i < txids.size(); ++i) {
        auto tx = electrum::VerboseFromRaw(txids[i], raws[i], format);
        if (!tx) {
            VLOG_WARN(kVerifierChannel) << "The server sent bytes that are not transaction " << txids[i];
            throw Error{2, "the server's transaction does not match its id"};
        }
        txs.push_back(std::move(*tx));
    }
    std::vector<std::optional<int64_t>> listed(txs.size());
    bool anyMined = false;
    // A failed history lookup is not caught here and ends the whole call, unlike a failed proof
    // further down.
    for (size_t i = 0; i < txs.size(); ++i) {
        listed[i] = i < heights.size() ? heights[i] : std::nullopt;
        if (!listed[i]) {
            listed[i] = ListedHeight(txs[i]);
        }
        anyMined = anyMined || (listed[i] && *listed[i] > 0);
    }
    // A deferred task sends its request only now; with nothing to ask for, it returns an empty
    // list without sending.
    std::optional<std::vector<electrum::MerkleProof>> earlyProofs = earlyBranches.get();
    if (!anyMined) {
        return txs;
    }
    // The branches of those whose height was looked up here.
    std::vector<std::pair<std::string, int64_t>> late;
    // The test for a known height must stay the same as in the checking loop below, which finds
    // each proof by counting through the two lists.
    for (size_t i = 0; i < txs.size(); ++i) {
        const bool known = i < heights.size() && heights[i];
        if (!known && listed[i] && *listed[i] > 0) {
            late.emplace_back(txs[i].txid, *listed[i]);
        }
    }
    std::optional<std::vector<electrum::MerkleProof>> lateProofs =
        late.empty() ? std::optional<std::vector<electrum::MerkleProof>>(std::vector<electrum::MerkleProof>())
                     : askBranches(late);
    // The bulk requests are done by now, so the chain is locked for the sync, the checks and the
    // single proof requests that may follow.
    utils::LockGuard lock(mutex_);
    // The confirmations are counted on the chain as it stands now: one look at the server's tip
    // for the whole batch.
    SyncLocked(true);
    // Each list holds only mined transactions, so positions are counted apart from i. With heights
    // of 100, none, 0 and 90, early holds the first and the fourth; if the second is looked up at
    // 95, late holds it alone. The loop then takes early 0, late 0, skips the third, and takes
    // early 1.
    size_t earlyAt = 0;
    size_t lateAt = 0;
    for (size_t i = 0; i < txs.size(); ++i) {
        if (!listed[i] || *listed[i] <= 0) {
            continue;
        }
        const bool known = i < heights.size() && heights[i];
        const auto& proofs = known ? earlyProofs : lateProofs;
        // Advances even when the list could not be read, and before anything can throw, so the
        // later transactions keep their own proofs.
        const size_t n = known ? earlyAt++ : lateAt++;
        try {
            // Without a list, each branch is asked for on its own, so one refused entry does not
            // cost the others their proof.
            if (proofs ? CheckProofLocked(txs[i], *listed[i], (*proofs)[n]) : ProveLocked(txs[i], *listed[i], observer_)) {
                continue;
            }
        } catch (const Error& e) {
            // Swallowed so that the other servers still get their turn with this transaction.
            VLOG_VERBOSE(kVerifierChannel) << "No branch of transaction " << txs[i].txid << ": " << e.message;
        }
        // The server lists it in a block it cannot prove: another server may.
        bool proved = false;
        for (BitcoinObserver* other : Others()) {
            try {
                if (ProveLocked(txs[i], *listed[i], *other)) {
                    VLOG_WARN(kVerifierChannel) << "Server " << observer_.ServerUrl().toString().toStdString()
                                                << " gave no proof of transaction " << txs[i].txid << "; server "
                                                << other->ServerUrl().toString().toStdString() << " did";
                    proved = true;
                    break;
                }
            } catch (const Error& e) {
                VLOG_VERBOSE(kVerifierChannel) << "No proof from " << other->ServerUrl().toString().toStdString() << ": "
                                               << e.message;
            }
        }
        if (!proved) {
            VLOG_WARN(kVerifierChannel) << "No proof of transaction " << txs[i].txid
                                        << " in the checked block at height " << *listed[i] << ": taken as unconfirmed";
        }
    }
    return txs;
}

electrum::AddressFormat ChainVerifier::CurrentFormat() {
    utils::LockGuard lock(mutex_);
    return format_;
}

// Leaves out the observer of the node this one is already connected to, whose answer would add no
// second opinion.
std::vector<BitcoinObserver*> ChainVerifier::Others() {
    const QUrl own = observer_.ServerUrl();
    std::vector<BitcoinObserver*> others;
    for (BitcoinObserver* other : observer_.OtherServers(kOthersWaitMs)) {
        if (other->ServerUrl() != own) {
            others.push_back(other);
        }
    }
    return others;
}

// Asks the other servers for a transaction that pays or spends the script and that the caller's
// test accepts; the first match ends the search. A script hash is looked up at most once per
// kElsewhereInterval, and nothing is also the answer when it was asked too recently. The separate
// mutex keeps that check from waiting behind a chain sync.
std::optional<ChainVerifier::FoundElsewhere> ChainVerifier::FindElsewhere(
    const std::string& scriptHash, const std::function<bool(const electrum::TransactionVerbose&)>& accept) {
    {
        utils::LockGuard lock(elsewhere_mutex_);
        const auto now = std::chrono::steady_clock::now();
        const auto asked = asked_elsewhere_.find(scriptHash);
        if (asked != asked_elsewhere_.end() && now - asked->second < kElsewhereInterval) {
            return std::nullopt;
        }
        // Noted before the search, so a second thread, or a retry after a fruitless search, waits
        // out the interval too.
        asked_elsewhere_[scriptHash] = now;
    }
    const electrum::AddressFormat format = CurrentFormat();
    const std::string own = observer_.ServerUrl().toString().toStdString();
    for (BitcoinObserver* other : Others()) {
        const std::string server = other->ServerUrl().toString().toStdString();
        try {
            const auto history = other->SendRequestWithTimeout<electrum::RequestHistoryMessage>(scriptHash);
            // Electrum lists a history from the oldest block to the mempool, so going backwards
            // meets the newest transaction first.
            for (auto entry = history.rbegin(); entry != history.rend(); ++entry) {
                const auto raw = other->SendRequestWithTimeout<electrum::RequestRawTransactionMessage>(entry->tx_hash);
                auto tx = electrum::VerboseFromRaw(entry->tx_hash, raw, format);
                if (!tx || !accept(*tx)) {
                    continue;
                }
                if (entry->height > 0) {
                    utils::LockGuard lock(mutex_);
                    try {
                        // Opens the chain, which the proof check reads without a null check of its
                        // own.
                        SyncLocked(false);
                        // The outcome is not needed here: the transaction is returned either way,
                        // and only a proved one carries the checked block's data.
                        ProveLocked(*tx, entry->height, *other);
                    } catch (const Error& e) {
                        VLOG_VERBOSE(kVerifierChannel) << "No proof from " << server << ": " << e.message;
                    }
                }
                VLOG_WARN(kVerifierChannel) << "Server " << server << " lists transaction " << tx->txid
                                            << " that server " << own << " did not show";
                return FoundElsewhere{std::move(*tx), server};
            }
        } catch (const Error& e) {
            // An error at any step gives up the rest of this server's history and moves on to the
            // next server.
            VLOG_VERBOSE(kVerifierChannel) << "Server " << server << " not asked: " << e.message;
        }
    }
    return std::nullopt;
}

// Asks the servers one after another and waits for each. A refusal is only logged, so the caller
// learns nothing about how many took the transaction.
void ChainVerifier::BroadcastElsewhere(const std::string& rawHex) {
    for (BitcoinObserver* other : Others()) {
        const std::string server = other->ServerUrl().toString().toStdString();
        try {
            other->SendRequestWithTimeout<electrum::SendTransactionMessage>(rawHex);
            VLOG_VERBOSE(kVerifierChannel) << "Transaction sent through " << server << " as well";
        } catch (const Error& e) {
            VLOG_VERBOSE(kVerifierChannel) << "Server " << server << " did not take the transaction: " << e.message;
        }
    }
}

// Rebuilds a saved transaction from its raw bytes and takes its block data from the chain as it is
// now, so the confirmations are current and not those that were saved. Nothing is returned when
// the bytes do not match the id, or when the saved block is no longer in the chain, for example
// after a reorganisation.
std::optional<electrum::TransactionVerbose> ChainVerifier::FromStored(const electrum::TransactionVerbose& stored) {
    const electrum::AddressFormat format = CurrentFormat();
    auto tx = electrum::VerboseFromRaw(stored.txid, stored.hex, format);
    if (!tx) {
        return std::nullopt;
    }
    // A transaction saved without a block needs no chain, so it is returned without a sync.
    if (!stored.blockhash) {
        return tx;
    }
    const auto hash = HashFromHex(velkor::utils::ToLower(*stored.blockhash));
    utils::LockGuard lock(mutex_);
    try {
        SyncLocked(false);
    } catch (const Error&) {
        // The stored chain alone still says whether the block is in it.
    }
    // The failed sync above may have left no chain at all, so the pointer is checked before use.
    if (!chain_ || !hash) {
        return std::nullopt;
    }
    const auto height = chain_->HeightOf(*hash);
    if (!height) {
        return std::nullopt;
    }
    FillFromHeader(*tx, *height);
    return tx;
}

// Gives the height of the checked chain, not the number the server claims, and throws when the
// sync fails.
int64_t ChainVerifier::TipHeight() {
    utils::LockGuard lock(mutex_);
    SyncLocked(true);
    return chain_->TipHeight();
}

// Falls back to the chain already held when the sync fails, so the result may lag behind the
// network; without any chain there is no result.
std::optional<int64_t> ChainVerifier::TipMedianTimePast() {
    utils::LockGuard lock(mutex_);
    try {
        SyncLocked(true);
    } catch (const Error& e) {
        VLOG_WARN(kVerifierChannel) << "The chain's tip not read: " << e.message;
    }
    if (!chain_) {
        return std::nullopt;
    }
    return chain_->MedianTimePast(chain_->TipHeight());
}

// Time locks in a block are measured against the median time past of the block before it (BIP
// 113), so a block at height 845 is answered with the value for 844.
std::optional<int64_t> ChainVerifier::MedianTimeBefore(const std::string& blockHash) {
    const auto hash = HashFromHex(velkor::utils::ToLower(blockHash));
    utils::LockGuard lock(mutex_);
    try {
        SyncLocked(true);
    } catch (const Error& e) {
        VLOG_WARN(kVerifierChannel) << "The chain's tip not read: " << e.message;
    }
    if (!chain_ || !hash) {
        return std::nullopt;
    }
    const auto height = chain_->HeightOf(*hash);
    // The block at height 0 has no predecessor, and a block outside the checked chain has no
    // height to count from.
    if (!height || *height < 1) {
        return std::nullopt;
    }
    return chain_->MedianTimePast(*height - 1);
}

}  // namespace velkor::core::bitcoin
