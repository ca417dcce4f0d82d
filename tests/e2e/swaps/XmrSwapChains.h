#pragma once

// The Monero chain of a swap run with XMR on one side: monerod in regtest, a miner that makes a
// block every so often while a lock or sweep waits to confirm and unlock, and the "monero" server entry
// a wallet's configuration needs to run its account and its swaps' shared wallets against it
// (each wallet starts its own two monero-wallet-rpc processes on ports of its own).

#include "chains/MoneroChain.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velkor::test {

class XmrSwapChains {
public:
    // A chain that already holds `prepaid` (address, coinbases) unlocked and is kSpendableHeight
    // long (mined once per build folder, see MoneroChain::Start); ClaimPrepaid hands them out.
    explicit XmrSwapChains(std::vector<std::pair<std::string, int>> prepaid = {});
    ~XmrSwapChains();

    MoneroChain& Chain() { return chain_; }
    // The "monero" entry of a wallet's "servers": this node, a restore from the chain's start and
    // two free loopback ports for the wallet's own wallet-rpc processes.
    nlohmann::json ServerEntry() const;

    // Mines `blocks` to `address`, then the 60 blocks after which they can be spent, and more up
    // to kSpendableHeight; what the blocks paid `address`, in atomic units.
    uint64_t Pay(const std::string& address, int blocks);
    // What the chain's start paid in `blocks` coinbases to `address` when they were not claimed
    // before; claims them. Nothing when it did not or they were claimed. A wallet that sees coins
    // at its first address already shows the next one as its receive address, so a test asks by
    // the address the chain paid.
    std::optional<uint64_t> ClaimPrepaid(const std::string& address, int blocks);
    // The coinbase rewards (fees included) of `blocks` blocks from height `first` on.
    uint64_t Rewards(qint64 first, int blocks) const;
    // Mines a block when the chain has something to settle: a transaction in the pool, or one
    // mined fewer than kSettleBlocks blocks ago; or while it is shorter than kSpendableHeight.
    // Returns whether it mined. Every block costs the daemon its proof of work (a large share of
    // a swap case's CPU), and nothing in a swap waits on the Monero height itself, only on its
    // transactions' confirmations and unlock.
    bool MineIfUnsettled();
    // Calls MineIfUnsettled every `periodMs` until StopMining (or the destructor).
    void StartMining(int periodMs);
    void StopMining();
    qint64 Mine(int blocks, const std::string& address = {});
    // The fees the daemon shows for the transactions, summed; throws when it does not know one.
    uint64_t Fees(const std::vector<std::string>& txids);

    // A Monero output can be spent 10 blocks after the block that holds it; two more for a wallet
    // that reads the height just before the last block.
    static constexpr int kSettleBlocks = 12;
    // A payment mixes its input with 15 other spendable outputs, and a mined output is spendable
    // 60 blocks after its own: a wallet can pay only once the chain holds that many spendable
    // coinbases, so the miner goes on up to this height even with nothing to settle.
    static constexpr int kSpendableHeight = 100;

private:
    const std::vector<std::pair<std::string, int>> start_;  // in the order the start paid them
    std::vector<std::pair<std::string, int>> prepaid_;       // not yet claimed by a Pay
    MoneroChain chain_;
    std::mutex mine_mutex_;
    int unsettled_blocks_ = 0;  // blocks still to mine after the pool was last seen non-empty
    std::atomic<bool> mining_{false};
    std::thread miner_;
};

}  // namespace velkor::test
