#pragma once

// One wallet of a BTC-like/Ethereum swap run: a Wallet on its own phrase whose BTC and ORV
// accounts run against the local chains behind the Electrum front and whose Ethereum-chain
// accounts (ETH and its tokens) run against a local geth node and its explorer stand-in, its way
// to the peer, and a swap processor running the program's own BTC-like/Ethereum machine. Two of
// them in one process trade with each other.

#include "BtcOrvSwapNode.h"
#include "EthEthSwapNode.h"

#include "core/coins/CoinEnums.h"
#include "core/trades/ITrade.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velkor::core::accounts {
class BitcoinAccount;
}  // namespace velkor::core::accounts

namespace velkor::test {

// The blockchain settings of a BTC-like/Ethereum run: one confirmation per transaction and lock
// times of the given seconds (Alice's lock, Bob's lock, Bob's funding window).
nlohmann::json ShortBtcEthSwapSettings(uint32_t aliceLock, uint32_t bobLock, uint32_t fundTimeout);

// The wallet of an Ethereum-side swap node with the BTC-like chains beside geth.
class BtcEthSwapNode : public EthEthSwapNode {
public:
    // `tokens` maps a token's code to the address of the test token that stands for it on geth.
    BtcEthSwapNode(SwapRelay relay, int phrase_word, const SwapChainEndpoints& chains, const std::string& rpcUrl,
                   const std::string& explorerUrl, const std::map<std::string, std::string>& tokens,
                   const nlohmann::json& settings);
    BtcEthSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const SwapChainEndpoints& chains,
                   const std::string& rpcUrl, const std::string& explorerUrl,
                   const std::map<std::string, std::string>& tokens, const nlohmann::json& settings);
    // The same wallet with the server entries `servers` of config.json (the BTC-like chains' and the
    // Ethereum chain's), e.g. more than one server for a chain.
    BtcEthSwapNode(SwapRelay relay, int phrase_word, const nlohmann::json& servers, const nlohmann::json& settings);

    // Starts the BTC-like chains' observers, then the relay node, the Ethereum observer and the
    // processor (which resumes the stored unfinished swaps).
    void Start() override;
    core::accounts::BitcoinAccount& BtcAccount(core::coins::CoinType type);
    // Confirmed plus unconfirmed balance of the BTC-like coin, asked from the chain now (in sats).
    int64_t Balance(core::coins::CoinType type);
    std::string ReceiveAddress(core::coins::CoinType type);
    // The wallet's address on geth (every Ethereum-chain account of the wallet shares it).
    std::string EthAddress() { return Address(); }
};

// A trade of `alpha` units of the coin `alphaCode` for `beta` units of `betaCode` (decimal texts,
// whole coins): the maker sells the alpha coin, the taker buys it with the beta coin, so the taker
// (Alice) locks the beta coin and the maker (Bob) the alpha coin.
std::shared_ptr<core::trades::ITrade> MakeBtcEthTrade(const std::string& id, BtcEthSwapNode& maker,
                                                      BtcEthSwapNode& taker, const std::string& alphaCode,
                                                      const std::string& alpha, const std::string& betaCode,
                                                      const std::string& beta);

}  // namespace velkor::test
