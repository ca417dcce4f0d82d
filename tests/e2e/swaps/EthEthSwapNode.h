#pragma once

// One wallet of an Ethereum/Ethereum swap run: a Wallet on its own phrase whose Ethereum-chain
// accounts (ETH and its tokens) run against a local geth node and its explorer stand-in, its way to
// the peer, and a swap processor running the program's own Ethereum/Ethereum machine. Two of them
// in one process trade with each other.

#include "BtcOrvSwapNode.h"

#include "AccountWalletFixture.h"
#include "chains/EthereumChain.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/trades/ITrade.h"

#include <QNetworkAccessManager>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::accounts {
class EthereumAccount;
}

namespace velkor::test {

// The blockchain settings of a run of the swap pair `pair` ("eth-eth", "btc-eth"): one confirmation
// per transaction and lock times of the given seconds (Alice's lock, Bob's lock, the funding
// window).
nlohmann::json ShortPairSwapSettings(const std::string& pair, uint32_t aliceLock, uint32_t bobLock,
                                     uint32_t fundTimeout);
// The same for an Ethereum/Ethereum run.
nlohmann::json ShortEthSwapSettings(uint32_t aliceLock, uint32_t bobLock, uint32_t fundTimeout);
// Starts a geth node as `chain` and deploys two test tokens on it, the ones the cases let stand for
// USDT and USDC, with `supply` units of each at the node's first account.
void StartGethWithTwoTokens(std::unique_ptr<EthereumChain>& chain, QString& usdt, QString& usdc, quint64 supply);
// The wallet's server entry of the local geth node and its explorer stand-in.
nlohmann::json EthereumServerEntry(const std::string& rpcUrl, const std::string& explorerUrl);

class EthEthSwapNode {
public:
    // `tokens` maps a token's code to the address of the test token that stands for it on the
    // local chain.
    EthEthSwapNode(SwapRelay relay, int phrase_word, const std::string& rpcUrl, const std::string& explorerUrl,
                   const std::map<std::string, std::string>& tokens, const nlohmann::json& settings);
    EthEthSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const std::string& rpcUrl,
                   const std::string& explorerUrl, const std::map<std::string, std::string>& tokens,
                   const nlohmann::json& settings);
    virtual ~EthEthSwapNode();

    // Starts the relay node, the Ethereum observer and the processor (which resumes the stored
    // unfinished swaps).
    virtual void Start();
    // Whether the relay reported a connection within the limit (the stand-in does at once); on a
    // node of the real relay, messages sent to the wallet from then on reach it live.
    bool WaitConnected(int timeoutMs);
    core::wallet::Wallet& GetWallet() { return wallet_.GetWallet(); }
    core::accounts::EthereumAccount& Account(const std::string& code);
    // The wallet's address on the chain (every Ethereum-chain account of the wallet shares it).
    std::string Address();
    std::optional<core::swaps::coinswap::CoinSwap> StoredSwap(const std::string& swapId);

    const std::string& GetAddress() const { return address_; }
    const QUuid& GetClientUuid() const { return client_uuid_; }
    core::swaps::coinswap::SwapProcessor& GetProcessor() { return *processor_; }
    // The proxy in front of a node of the real relay, on which an order service can run; null on
    // the relay stand-in.
    core::wallet::P2PGatewayProxy* RelayProxy() { return relay_.proxy.get(); }

protected:
    // The same wallet with the server entries `servers` (the Ethereum chain's among them), for a
    // node whose swaps also run on other chains.
    EthEthSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const nlohmann::json& servers,
                   const std::map<std::string, std::string>& tokens, const nlohmann::json& settings);
    AccountWallet& Accounts() { return wallet_; }

private:
    QNetworkAccessManager network_;
    SwapRelay relay_;
    std::string address_;
    AccountWallet wallet_;
    QUuid client_uuid_;
    std::unique_ptr<SwapRelayStatus> status_;
    std::unique_ptr<core::swaps::coinswap::SwapProcessor> processor_;
};

// A trade of `alpha` units of the coin `alphaCode` for `beta` units of `betaCode` (decimal texts):
// the maker sells the alpha coin, the taker buys it with the beta coin, so the taker (Alice) locks
// the beta coin and the maker (Bob) the alpha coin.
std::shared_ptr<core::trades::ITrade> MakeEthTrade(const std::string& id, EthEthSwapNode& maker,
                                                   EthEthSwapNode& taker, const std::string& alphaCode,
                                                   const std::string& alpha, const std::string& betaCode,
                                                   const std::string& beta);
// The same trade between sides known by their client id (braced) and relay address, as a wallet
// in another process sees them; `wallet` gives the coins.
std::shared_ptr<core::trades::ITrade> MakeEthTrade(const std::string& id, core::wallet::Wallet& wallet,
                                                   const SwapParty& maker, const SwapParty& taker,
                                                   const std::string& alphaCode, const std::string& alpha,
                                                   const std::string& betaCode, const std::string& beta);

// The trade a test configured for a wallet program: "id", the coin codes and amounts ("alpha-code",
// "alpha", "beta-code", "beta") and each side's client id and relay address ("maker-client",
// "maker-address", "taker-client", "taker-address").
std::shared_ptr<core::trades::ITrade> MakeEthTrade(core::wallet::Wallet& wallet, const nlohmann::json& trade);

}  // namespace velkor::test
