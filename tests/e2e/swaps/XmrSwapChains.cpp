/*
 * Runs a regtest Monero chain for swap tests and reports what its blocks paid, read back from the
 * daemon's headers rather than computed. Coinbases come from the chain's start, handed out by
 * ClaimPrepaid, or from fresh blocks mined by Pay; both end in Rewards. A background thread may
 * mine alongside the test's own calls, so one mutex guards mining, the unclaimed list and the
 * settling countdown.
 */
#include "XmrSwapChains.h"

#include "chains/HttpJson.h"
#include "chains/LocalPort.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace velkor::test {

namespace {

// The order of the entries fixes which heights paid whom, and ClaimPrepaid counts on it.
MoneroChain::Start StartOf(const std::vector<std::pair<std::string, int>>& prepaid) {
    MoneroChain::Start start;
    for (const auto& [address, blocks] : prepaid) {
        start.coinbases.emplace_back(QString::fromStdString(address), blocks);
    }
    start.height = XmrSwapChains::kSpendableHeight;
    return start;
}

}  // namespace

// Members initialize in declaration order: start_ must copy the argument before prepaid_ moves it
// away, and chain_ reads the filled prepaid_.
XmrSwapChains::XmrSwapChains(std::vector<std::pair<std::string, int>> prepaid)
    : start_(prepaid), prepaid_(std::move(prepaid)), chain_(StartOf(prepaid_)) {}

XmrSwapChains::~XmrSwapChains() {
    StopMining();
}

nlohmann::json XmrSwapChains::ServerEntry() const {
    return {{"nodes", {("http://" + chain_.DaemonAddress()).toStdString()}},
            {"restore-height", 0},
            {"swap-restore-height", 0},
            {"rpc-server",
             {{"rpc-bind-port-main", UnusedLocalPort()}, {"rpc-bind-port-swaps", UnusedLocalPort()}}}};
}

// Holding the lock for the whole call keeps the miner thread's blocks out of a payment's run, so
// Pay can treat its blocks as consecutive.
qint64 XmrSwapChains::Mine(int blocks, const std::string& address) {
    std::lock_guard lock(mine_mutex_);
    return chain_.Mine(blocks, QString::fromStdString(address));
}

std::optional<uint64_t> XmrSwapChains::ClaimPrepaid(const std::string& address, int blocks) {
    {
        std::lock_guard lock(mine_mutex_);
        // Address and count must both match: an entry of 3 blocks can't be claimed as 2.
        const auto found = std::find(prepaid_.begin(), prepaid_.end(), std::pair(address, blocks));
        if (found == prepaid_.end()) {
            return std::nullopt;
        }
        prepaid_.erase(found);
    }
    // Blocks 1, 2, ... paid the start's addresses in turn.
    qint64 first = 1;
    // Walks start_, which claims never shrink, so heights stay right. With a start of A for 3
    // blocks and B for 2, B's first block is 1 + 3 = 4.
    for (const auto& [paid, count] : start_) {
        if (paid == address && count == blocks) {
            break;
        }
        first += count;
    }
    return Rewards(first, blocks);
}

uint64_t XmrSwapChains::Pay(const std::string& address, int blocks) {
    const qint64 after = Mine(blocks, address);
    // Then up to the height from which a payment finds its decoys, before any wallet pays: a
    // payment asked for on a shorter chain never answered, and its wallet-rpc answered nothing else
    // after.
    const qint64 height = Mine(60);
    if (height < kSpendableHeight) {
        Mine(static_cast<int>(kSpendableHeight - height));
    }
    // Mine's result is used as the chain length, one above the top block: 3 blocks ending at
    // length 101 are heights 98 to 100.
    return Rewards(after - blocks, blocks);
}

uint64_t XmrSwapChains::Fees(const std::vector<std::string>& txids) {
    QJsonArray hashes;
    for (const std::string& txid : txids) {
        hashes.append(QString::fromStdString(txid));
    }
    const QJsonObject reply =
        PostJson(chain_.RpcUrl() + "/get_transactions", {{"txs_hashes", hashes}, {"decode_as_json", true}});
    const QJsonArray txs = reply.value("txs").toArray();
    if (txs.size() != hashes.size()) {
        throw std::runtime_error("the daemon does not know every transaction: " +
                                 QJsonDocument(reply).toJson().toStdString());
    }
    uint64_t fees = 0;
    for (const QJsonValue& tx : txs) {
        // The daemon returns each transaction as JSON text inside the reply, hence the second
        // parse.
        const QJsonObject decoded = QJsonDocument::fromJson(tx.toObject().value("as_json").toString().toUtf8()).object();
        fees += static_cast<uint64_t>(decoded.value("rct_signatures").toObject().value("txnFee").toInteger());
    }
    return fees;
}

uint64_t XmrSwapChains::Rewards(qint64 first, int blocks) const {
    // The end height is inclusive: 2 blocks from 4 ask for 4 to 5.
    const QJsonArray headers = chain_.Call(QStringLiteral("get_block_headers_range"),
                                           {{"start_height", first}, {"end_height", first + blocks - 1}})
                                   .toObject()
                                   .value("headers")
                                   .toArray();
    if (headers.size() != blocks) {
        throw std::runtime_error("no headers of the paying blocks");
    }
    uint64_t paid = 0;
    for (const QJsonValue& header : headers) {
        paid += static_cast<uint64_t>(header.toObject().value("reward").toInteger());
    }
    return paid;
}

bool XmrSwapChains::MineIfUnsettled() {
    const QJsonObject info = chain_.Call("get_info").toObject();
    const bool pending = info.value("tx_pool_size").toInteger() > 0;
    {
        std::lock_guard lock(mine_mutex_);
        if (pending) {
            // Each sighting of a pending transaction restarts the countdown; this call mines one
            // block, and 12 more follow once the pool is empty.
            unsettled_blocks_ = kSettleBlocks;
        } else if (unsettled_blocks_ > 0) {
            --unsettled_blocks_;
        } else if (info.value("height").toInteger() >= kSpendableHeight) {
            return false;
        }
    }
    // Mine takes the same non-recursive mutex, so the block above must have released it.
    Mine(1);
    return true;
}

void XmrSwapChains::StartMining(int periodMs) {
    // Assigning to a thread that is still joinable would terminate the program.
    StopMining();
    mining_ = true;
    miner_ = std::thread([this, periodMs] {
        while (mining_) {
            try {
                MineIfUnsettled();
            } catch (...) {
                // A chain that is stopping; the test notices through its own checks.
            }
            // Short sleeps let StopMining join without waiting out the period.
            for (int waited = 0; mining_ && waited < periodMs; waited += 10) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    });
}

void XmrSwapChains::StopMining() {
    mining_ = false;
    if (miner_.joinable()) {
        miner_.join();
    }
}

}  // namespace velkor::test
