#pragma once

#include "app/config/ServerSettings.h"
#include "app/utils/ThreadSafety.h"
#include "core/bitcoin/electrum/RawTransactionVerbose.h"
#include "core/bitcoin/electrum/RequestMerkleMessage.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::bitcoin::chain {
class HeaderChain;
}

namespace velkor::core::bitcoin {

class BitcoinObserver;

// What the wallet takes as the chain of one BTC-like network, read through one observer's server
// without taking the server's word for it. A transaction is read from its own bytes, which must
// hash to the id asked for; it counts as mined only by a Merkle branch from its id to the root of
// a header of the chain this class keeps and checks itself (each header linked to the one before,
// its hash within the target its bits give, the bits within the network's limit and, on the main
// network, the retarget rule), from a checkpoint on. Of two branches the one with more work is
// the chain. The headers are stored in a file beside the wallet's store, so a start reads them
// from there and fetches only the new ones.
//
// Worker threads only: every call may wait for the server. Calls are safe from any number of
// threads at once; the header chain is read and extended under one lock.
class ChainVerifier {
public:
    // `storeFile` holds the checked headers between runs; `checkpoint` is the configured start
    // (none: the genesis block the server shows, which the observer has matched to the network).
    ChainVerifier(BitcoinObserver& observer, QString storeFile,
                  std::optional<velkor::config::ServerSettings::Checkpoint> checkpoint);
    ~ChainVerifier();

    ChainVerifier(const ChainVerifier&) = delete;
    ChainVerifier& operator=(const ChainVerifier&) = delete;

    // The segwit address part that names witness outputs in the transactions read from now on.
    void SetAddressFormat(const electrum::AddressFormat& format);

    // The transaction `txid` read from its bytes. Its block hash, time and confirmations are set
    // only when a Merkle branch proves it in the checked chain (confirmations counted on that
    // chain); otherwise they stay empty, as for a transaction in the pool. `height` is where a
    // script's history lists it, when the caller has one (below 1: the pool); without it the
    // history of one of its own outputs is read. Throws velkor::core::Error when the server does
    // not answer or sends bytes that are not the transaction of that id.
    electrum::TransactionVerbose Transaction(const std::string& txid, std::optional<int64_t> height = std::nullopt);
    // The same, but no value when the server answers that it has no such transaction or sends
    // bytes that are not it (a history may list an id its server cannot back up: that entry is no
    // transaction, and must not stop a look through the others). Throws velkor::core::Error only
    // when the server does not answer at all (time-out, lost connection, closing).
    std::optional<electrum::TransactionVerbose> TransactionIfServed(const std::string& txid,
                                                                    std::optional<int64_t> height = std::nullopt);
    // The same for several ids, asked of the server together; `heights` is empty or one entry per
    // id. Throws on the first failure.
    std::vector<electrum::TransactionVerbose> Transactions(const std::vector<std::string>& txids,
                                                           const std::vector<std::optional<int64_t>>& heights);

    // A copy kept from an earlier read, read again from its own bytes: its block fields stay only
    // while that block is in the checked chain, with the confirmations counted on it now. No value
    // when the copy's bytes are not the transaction of its id, or its block left the chain.
    std::optional<electrum::TransactionVerbose> FromStored(const electrum::TransactionVerbose& stored);

    // The height of the checked chain's tip, after catching up with the server. Throws
    // velkor::core::Error when the server does not answer and nothing is known yet.
    int64_t TipHeight();
    // The median time past of the checked chain's tip; no value when no chain is known.
    std::optional<int64_t> TipMedianTimePast();
    // The median time past of the eleven blocks before the checked block `blockHash` (display
    // order), from which a relative lock on an output of that block counts; no value when that
    // block is not in the checked chain or too few blocks precede it.
    std::optional<int64_t> MedianTimeBefore(const std::string& blockHash);

    // A transaction that another configured server lists under `scriptHash` and `accept` takes,
    // read from its bytes as that server sends them and proved where its branch leads into the
    // checked chain, with the server that showed it: for a spend this observer's server may hide.
    // Each script is asked about at most once per kElsewhereInterval; no value when no other
    // server is configured or connects, or none lists such a transaction.
    struct FoundElsewhere {
        electrum::TransactionVerbose tx;
        std::string server;
    };
    std::optional<FoundElsewhere> FindElsewhere(const std::string& scriptHash,
                                                const std::function<bool(const electrum::TransactionVerbose&)>& accept);
    // Sends the transaction through every other configured server that is connected, so that no
    // single server can keep it to itself; their answers are only logged.
    void BroadcastElsewhere(const std::string& rawHex);

private:
    // Brings the chain up to the server's tip (at most once per kSyncInterval unless `force`);
    // throws velkor::core::Error when the server does not answer.
    void SyncLocked(bool force) REQUIRES(mutex_);
    void OpenLocked() REQUIRES(mutex_);
    void SaveLocked(bool force) REQUIRES(mutex_);
    // Fills the block fields of `tx` from a proof at `height`; false when the server's branch
    // does not lead to the checked header there.
    bool ProveLocked(electrum::TransactionVerbose& tx, int64_t height, BitcoinObserver& via) REQUIRES(mutex_);
    // The same with the server's branch in hand.
    bool CheckProofLocked(electrum::TransactionVerbose& tx, int64_t height, const electrum::MerkleProof& proof)
        REQUIRES(mutex_);
    // Where a script's history of one of the transaction's outputs lists it; no value when none
    // lists it (0 or less: in the pool).
    std::optional<int64_t> ListedHeight(const electrum::TransactionVerbose& tx);
    void FillFromHeader(electrum::TransactionVerbose& tx, int64_t height) REQUIRES(mutex_);
    electrum::AddressFormat CurrentFormat() EXCLUDES(mutex_);
    // The other configured servers that are connected, but the one this observer talks to.
    std::vector<BitcoinObserver*> Others();

    static constexpr std::chrono::milliseconds kSyncInterval{1000};
    static constexpr std::chrono::milliseconds kElsewhereInterval{30000};
    // How long a look elsewhere waits for the other servers to connect.
    static constexpr int kOthersWaitMs = 5000;
    static constexpr std::chrono::milliseconds kSaveInterval{10000};
    // The most headers one request asks for, as servers cap them.
    static constexpr int64_t kHeadersPerRequest = 2016;

    BitcoinObserver& observer_;
    QString store_file_;
    std::optional<velkor::config::ServerSettings::Checkpoint> checkpoint_;

    utils::Mutex mutex_;
    electrum::AddressFormat format_ GUARDED_BY(mutex_);
    std::unique_ptr<chain::HeaderChain> chain_ GUARDED_BY(mutex_);
    // The genesis block (display order) the chain in hand belongs to.
    std::string genesis_ GUARDED_BY(mutex_);
    std::chrono::steady_clock::time_point last_sync_ GUARDED_BY(mutex_);
    std::chrono::steady_clock::time_point last_save_ GUARDED_BY(mutex_);
    bool unsaved_ GUARDED_BY(mutex_) = false;

    utils::Mutex elsewhere_mutex_;
    std::map<std::string, std::chrono::steady_clock::time_point> asked_elsewhere_ GUARDED_BY(elsewhere_mutex_);
};

}  // namespace velkor::core::bitcoin
