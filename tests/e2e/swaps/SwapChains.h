#pragma once

// The two local chains of a BTC<->ORV swap run and a miner that makes a block on each of them
// every so often, so that every transaction the swap sends is confirmed soon and the median
// time past the lock times are checked against follows the wall clock.

#include "BtcOrvSwapNode.h"

#include "chains/ElectrumChain.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velkor::test {

class SwapChains {
public:
    // Starts both chains, Bitcoin's with a fixed fee rate (coins per 1000 vbytes).
    explicit SwapChains(double feeRate = 0.0001);
    ~SwapChains();

    SwapChainEndpoints Endpoints() const;
    ElectrumChain& Chain(core::coins::CoinType type);

    // Mines a block on each chain every `periodMs` until StopMining (or the destructor).
    void StartMining(int periodMs);
    void StopMining();
    // While held, the miner makes no blocks on the coin's chain (the other chain goes on): what is
    // in its mempool stays unconfirmed.
    void HoldBlocks(core::coins::CoinType type, bool hold);

    // The output script of a segwit address of either chain; throws for any other text.
    static std::string OutputScript(const std::string& address);
    // Hands a raw transaction (hex) to the chain's Electrum front; its id, or throws with the
    // chain's refusal.
    std::string Broadcast(core::coins::CoinType type, const std::string& hex);

    // Pays `sats` to a segwit address of the chain and mines it.
    void Pay(core::coins::CoinType type, const std::string& address, int64_t sats);

    struct Output {
        int64_t value = 0;
        std::string script;  // hex
    };
    struct Tx {
        std::string txid;
        std::vector<std::pair<std::string, int>> inputs;  // spent (txid, vout)
        std::vector<Output> outputs;
        bool confirmed = false;
    };
    // The transaction as the chain's Electrum front shows it; throws when it is unknown.
    Tx Transaction(core::coins::CoinType type, const std::string& txid);
    // The txids of every transaction paying to or spending from the output script, in chain order.
    std::vector<std::string> ScriptHistory(core::coins::CoinType type, const std::string& scriptHex);
    // The transaction once confirmed; nothing for an empty txid, one the chain does not know (noted
    // but never broadcast: nothing moved) or one not yet in a block.
    std::optional<Tx> ConfirmedTransaction(core::coins::CoinType type, const std::string& txid);
    // The confirmed transactions among the output script's history that spend output `vout` of
    // `txid`.
    std::vector<std::string> ConfirmedSpends(core::coins::CoinType type, const std::string& txid, int vout,
                                             const std::string& scriptHex);

private:
    std::unique_ptr<ElectrumChain> btc_;
    std::unique_ptr<ElectrumChain> orv_;
    std::atomic<bool> mining_{false};
    std::atomic<bool> hold_btc_{false};
    std::atomic<bool> hold_orv_{false};
    std::thread miner_;
};

}  // namespace velkor::test
