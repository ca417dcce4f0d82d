#pragma once

// One wallet of a Monero/Ethereum swap run: a Wallet on its own phrase on the main network whose
// XMR account runs against monerod in regtest (through the two monero-wallet-rpc processes the
// Wallet starts) and whose Ethereum-chain accounts (ETH and its tokens) run against a local geth
// node and its explorer stand-in, its way to the peer, and a swap processor running the program's
// own Monero/Ethereum machine. Two of them in one process trade with each other.

#include "BtcOrvSwapNode.h"

#include "AccountWalletFixture.h"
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
class MoneroAccount;
}  // namespace velkor::core::accounts

namespace velkor::test {

// The blockchain settings of a Monero/Ethereum run: one confirmation per Ethereum transaction,
// `xmrConfirmations` per Monero one, the contract windows of the given seconds and the swap
// contract deployed at `contract`.
nlohmann::json ShortXmrEthSwapSettings(uint32_t window1, uint32_t window2, const std::string& contract,
                                       int xmrConfirmations = 2);

class XmrEthSwapNode {
public:
    // `monero` is the wallet's "monero" server entry (XmrSwapChains::ServerEntry); `tokens` maps a
    // token's code to the address of the test token that stands for it on the local chain.
    XmrEthSwapNode(SwapRelay relay, int phrase_word, const std::string& rpcUrl, const std::string& explorerUrl,
                   const nlohmann::json& monero, const std::map<std::string, std::string>& tokens,
                   const nlohmann::json& settings);
    // The same on a phrase of its own (a wallet in a process of its own).
    XmrEthSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const std::string& rpcUrl,
                   const std::string& explorerUrl, const nlohmann::json& monero,
                   const std::map<std::string, std::string>& tokens, const nlohmann::json& settings);
    ~XmrEthSwapNode();

    // Starts the relay node, the Ethereum and Monero observers and the processor (which resumes
    // the stored unfinished swaps).
    void Start();
    // Whether the relay reports the connection within `timeoutMs` (on the real relay only once it
    // has fetched the relay's history).
    bool WaitConnected(int timeoutMs);
    core::wallet::Wallet& GetWallet() { return wallet_.GetWallet(); }
    core::accounts::EthereumAccount& Account(const std::string& code);
    core::accounts::MoneroAccount& Monero();
    // The wallet's address on the Ethereum chain, and its main Monero address, once known.
    std::string Address();
    std::string MoneroAddress();
    // The XMR account's balance (unlocked, then the rest), asked from its wallet-rpc now; throws
    // when no read succeeds within `timeoutMs`.
    std::pair<uint64_t, uint64_t> MoneroBalance(int timeoutMs = 120000);
    std::optional<core::swaps::coinswap::CoinSwap> StoredSwap(const std::string& swapId);

    const std::string& GetAddress() const { return address_; }
    const QUuid& GetClientUuid() const { return client_uuid_; }
    core::swaps::coinswap::SwapProcessor& GetProcessor() { return *processor_; }
    core::wallet::P2PGatewayProxy* RelayProxy() { return relay_.proxy.get(); }

private:
    QNetworkAccessManager network_;
    SwapRelay relay_;
    std::string address_;
    AccountWallet wallet_;
    QUuid client_uuid_;
    std::unique_ptr<SwapRelayStatus> status_;
    std::unique_ptr<core::swaps::coinswap::SwapProcessor> processor_;
};

// A trade of `xmr` XMR for `amount` of the Ethereum-side coin `code` (decimal texts): the maker
// sells the XMR, the taker buys it, so the taker (Alice) locks the Ethereum-side coin and the maker
// (Bob) the XMR.
std::shared_ptr<core::trades::ITrade> MakeXmrEthTrade(const std::string& id, XmrEthSwapNode& maker,
                                                      XmrEthSwapNode& taker, const std::string& xmr,
                                                      const std::string& code, const std::string& amount);

}  // namespace velkor::test
