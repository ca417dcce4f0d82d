#pragma once

// One wallet of a Monero/BTC-like swap run: a Wallet on its own phrase whose BTC (or ORV) account
// runs against a local chain behind the Electrum front and whose XMR account runs against a
// regtest monerod through the wallet's own two monero-wallet-rpc processes, its way to the peer,
// and a swap processor running the program's own Monero/BTC-like machine. Regtest Monero uses
// main-network addresses, so the wallet runs on the main network's settings pointed at the local
// chains. Two of them in one process trade with each other.

#include "BtcOrvSwapNode.h"

#include "AccountWalletFixture.h"
#include "core/coins/CoinEnums.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/trades/ITrade.h"

#include <QNetworkAccessManager>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::accounts {
class BitcoinAccount;
class MoneroAccount;
}  // namespace velkor::core::accounts

namespace velkor::test {

// Where the local chains are: the BTC-like chain's Electrum front and the certificate authority it
// trusts, and the "monero" server entry of the Monero chain (XmrSwapChains::ServerEntry).
struct XmrSwapChainEndpoints {
    core::coins::CoinType btc_type = core::coins::CoinType::Bitcoin;
    std::string btc_url;
    std::string btc_ca;
    nlohmann::json monero;
};

// The blockchain settings of a Monero/BTC-like run: one confirmation per transaction and relative
// locks of `lockUnits` units of 512 seconds.
nlohmann::json ShortXmrSwapSettings(uint32_t lockUnits);

class XmrBtcSwapNode {
public:
    XmrBtcSwapNode(SwapRelay relay, int phrase_word, const XmrSwapChainEndpoints& chains, const nlohmann::json& settings);
    // The same on the wallet of `phrase`.
    XmrBtcSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const XmrSwapChainEndpoints& chains,
                   const nlohmann::json& settings);
    ~XmrBtcSwapNode();

    // Starts the relay node, the BTC-like observer, both Monero observers and the processor
    // (which resumes the stored unfinished swaps).
    void Start();
    // Whether the relay reported the connection within `timeoutMs`.
    bool WaitConnected(int timeoutMs);
    core::wallet::Wallet& GetWallet() { return wallet_.GetWallet(); }
    core::accounts::BitcoinAccount& Btc();
    core::accounts::MoneroAccount& Xmr();
    // Confirmed plus unconfirmed balance of the BTC-like coin, asked from the chain now (sats).
    int64_t BtcBalance();
    // The XMR account's whole balance (unlocked and locked), in atomic units, asked now.
    uint64_t XmrBalance();
    // A receive address of each account, once it has one.
    std::string BtcReceiveAddress();
    std::string XmrAddress();
    std::optional<core::swaps::coinswap::CoinSwap> StoredSwap(const std::string& swapId);

    const std::string& GetAddress() const { return address_; }
    const QUuid& GetClientUuid() const { return client_uuid_; }
    core::swaps::coinswap::SwapProcessor& GetProcessor() { return *processor_; }
    core::wallet::P2PGatewayProxy* RelayProxy() { return relay_.proxy.get(); }

private:
    core::coins::CoinType btc_type_;
    // Carries the Monero observers' requests to the wallet-rpc processes.
    QNetworkAccessManager network_;
    SwapRelay relay_;
    std::string address_;
    AccountWallet wallet_;
    QUuid client_uuid_;
    std::unique_ptr<SwapRelayStatus> status_;
    std::unique_ptr<core::swaps::coinswap::SwapProcessor> processor_;
};

// A trade of `xmr` (decimal text) for `btc` sats: the maker sells the Monero, the taker buys it
// with the BTC-like coin, so the taker is Alice (she locks the BTC-like coin) and the maker Bob.
std::shared_ptr<core::trades::ITrade> MakeXmrBtcTrade(const std::string& id, XmrBtcSwapNode& maker,
                                                      XmrBtcSwapNode& taker, const std::string& xmr, int64_t btc);
// The same between the parties of `trade` ("id", "maker-client", "maker-address", "taker-client",
// "taker-address", "xmr" and "btc-sats"), as a wallet in a process of its own makes it.
std::shared_ptr<core::trades::ITrade> MakeXmrBtcTrade(XmrBtcSwapNode& node, const nlohmann::json& trade);

}  // namespace velkor::test
