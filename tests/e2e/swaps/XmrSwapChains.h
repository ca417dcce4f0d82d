#pragma once

// The Monero chain of a swap run with XMR on one side: monerod in regtest, a miner that makes a
// block every so often so that locks and sweeps confirm and unlock, and the "monero" server entry
// a wallet's configuration needs to run its account and its swaps' shared wallets against it
// (each wallet starts its own two monero-wallet-rpc processes on ports of its own).

#include "chains/MoneroChain.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace velkor::test {

class XmrSwapChains {
public:
    XmrSwapChains();
    ~XmrSwapChains();

    MoneroChain& Chain() { return chain_; }
    // The "monero" entry of a wallet's "servers": this node, a restore from the chain's start and
    // two free loopback ports for the wallet's own wallet-rpc processes.
    nlohmann::json ServerEntry() const;

    // Mines `blocks` to `address`, then the 60 blocks after which they can be spent.
    void Pay(const std::string& address, int blocks);
    // Mines a block every `periodMs` until StopMining (or the destructor).
    void StartMining(int periodMs);
    void StopMining();
    qint64 Mine(int blocks, const std::string& address = {});

private:
    MoneroChain chain_;
    std::mutex mine_mutex_;
    std::atomic<bool> mining_{false};
    std::thread miner_;
};

}  // namespace velkor::test
