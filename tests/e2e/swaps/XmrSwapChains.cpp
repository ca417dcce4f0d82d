#include "XmrSwapChains.h"

#include "chains/LocalPort.h"

#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <string>

namespace velkor::test {

namespace {

MoneroChain::Start StartOf(const std::vector<std::pair<std::string, int>>& prepaid) {
    MoneroChain::Start start;
    for (const auto& [address, blocks] : prepaid) {
        start.coinbases.emplace_back(QString::fromStdString(address), blocks);
    }
    start.height = XmrSwapChains::kSpendableHeight;
    return start;
}

}  // namespace

XmrSwapChains::XmrSwapChains(std::vector<std::pair<std::string, int>> prepaid)
    : prepaid_(std::move(prepaid)), chain_(StartOf(prepaid_)) {}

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

qint64 XmrSwapChains::Mine(int blocks, const std::string& address) {
    std::lock_guard lock(mine_mutex_);
    return chain_.Mine(blocks, QString::fromStdString(address));
}

bool XmrSwapChains::ClaimPrepaid(const std::string& address, int blocks) {
    std::lock_guard lock(mine_mutex_);
    const auto found = std::find(prepaid_.begin(), prepaid_.end(), std::pair(address, blocks));
    if (found == prepaid_.end()) {
        return false;
    }
    prepaid_.erase(found);
    return true;
}

void XmrSwapChains::Pay(const std::string& address, int blocks) {
    Mine(blocks, address);
    // Then up to the height from which a payment finds its decoys, before any wallet pays: a
    // payment asked for on a shorter chain never answered, and its wallet-rpc answered nothing else
    // after.
    const qint64 height = Mine(60);
    if (height < kSpendableHeight) {
        Mine(static_cast<int>(kSpendableHeight - height));
    }
}

bool XmrSwapChains::MineIfUnsettled() {
    const QJsonObject info = chain_.Call("get_info").toObject();
    const bool pending = info.value("tx_pool_size").toInteger() > 0;
    {
        std::lock_guard lock(mine_mutex_);
        if (pending) {
            unsettled_blocks_ = kSettleBlocks;
        } else if (unsettled_blocks_ > 0) {
            --unsettled_blocks_;
        } else if (info.value("height").toInteger() >= kSpendableHeight) {
            return false;
        }
    }
    Mine(1);
    return true;
}

void XmrSwapChains::StartMining(int periodMs) {
    StopMining();
    mining_ = true;
    miner_ = std::thread([this, periodMs] {
        while (mining_) {
            try {
                MineIfUnsettled();
            } catch (...) {
                // A chain that is stopping; the test notices through its own checks.
            }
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
