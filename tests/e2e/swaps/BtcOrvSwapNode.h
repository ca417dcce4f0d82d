#pragma once

// One wallet of a BTC<->ORV swap run: a Wallet on its own phrase with real BTC and ORV accounts
// on the local chains behind the Electrum front, its way to the peer (the relay stand-in or a node
// of the real relay) and a swap processor running the program's own BTC-like/BTC-like machine.
// Two of them in one process trade with each other; the store lives in the process's home
// folder, so a later process finds it again.

#include "support/LoopbackNetwork.h"

#include "AccountWalletFixture.h"
#include "core/p2p/IP2PNetworkStatusListener.h"
#include "core/coins/CoinEnums.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/trades/ITrade.h"

#include <nlohmann/json.hpp>

#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WakuNodeProgram;

namespace velkor::core::accounts {
class BitcoinAccount;
}
namespace velkor::core::wallet {
class P2PGatewayProxy;
}

namespace velkor::test {

// Where the two chains' Electrum fronts are and the certificate authority each trusts.
struct SwapChainEndpoints {
    std::string btc_url;
    std::string btc_ca;
    std::string orv_url;
    std::string orv_ca;
};

// A server entry of a wallet's config.json for a BTC-like chain: the Electrum servers at `urls`,
// tried in that order, whose certificates the CA in the file `ca` signs.
nlohmann::json ElectrumServerEntry(const std::vector<std::string>& urls, const std::string& ca);

// The blockchain settings of a swap run: one confirmation per transaction and lock times of the
// given seconds (Alice's lock, Bob's lock, the funding margin of Alice's lock and the margin of
// Bob's lock Alice needs to redeem).
nlohmann::json ShortSwapSettings(uint32_t aliceLock, uint32_t bobLock, uint32_t fundingMargin, uint32_t spareLock);

// How a node reaches its peer: the relay stand-in, or its own node of the real relay behind the
// proxy that delivers on one thread, as in the program.
struct SwapRelay {
    static SwapRelay Loopback(LoopbackNetwork& network, const std::string& address);
    // The relay node of wallet `walletId`, built as the Wallet builds it from the wallet's own
    // config.json, in which only the bootstrap record is set, as a user would; its keys and store
    // in the wallet's folder.
    static SwapRelay Waku(const std::string& walletId, const std::string& bootstrapEnr);
    SwapRelay();
    SwapRelay(SwapRelay&&) noexcept;
    ~SwapRelay();
    IP2PGateway& Gateway();

    std::unique_ptr<IP2PGateway> node;
    std::unique_ptr<core::wallet::P2PGatewayProxy> proxy;
};

// Whether a wallet's relay reports a connection. Registered on the wallet's relay after the proxy
// in front of a node of the real relay, it hears of the connection only once the proxy has queued
// the relay's history and takes live messages: a message sent to a wallet that has heard it is
// delivered at once, not only with a later replay.
class SwapRelayStatus : public IP2PNetworkStatusListener {
public:
    void NetworkStatusChanged(P2PNetworkStatus status) override { connected = status == P2PNetworkStatus::Connected; }
    std::atomic<bool> connected{false};
};

// The bootstrap node of the real relay the wallets of a case meet at, on loopback ports with its
// store in the process's home folder, started; `enr` gets its discovery record, empty when it did
// not start.
std::unique_ptr<WakuNodeProgram> StartRelayBootstrap(std::string& enr);

class BtcOrvSwapNode {
public:
    // `phrase_word` picks the wallet's phrase, one wallet per value (four of them).
    BtcOrvSwapNode(SwapRelay relay, int phrase_word, const SwapChainEndpoints& chains,
                   const nlohmann::json& settings);
    BtcOrvSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const SwapChainEndpoints& chains,
                   const nlohmann::json& settings);
    // The same wallet with the server entries `servers` of config.json ("bitcoin" and "orvelle"),
    // e.g. more than one server for a chain.
    BtcOrvSwapNode(SwapRelay relay, int phrase_word, const nlohmann::json& servers, const nlohmann::json& settings);
    ~BtcOrvSwapNode();

    // Starts the relay node, both observers and the processor (which resumes the stored
    // unfinished swaps).
    void Start();
    // Whether the relay reported a connection (the stand-in does at once).
    bool WaitConnected(int timeoutMs);
    core::wallet::Wallet& GetWallet() { return wallet_.GetWallet(); }
    core::accounts::BitcoinAccount& Account(core::coins::CoinType type);
    // Confirmed plus unconfirmed balance of the coin, asked from the chain now (in sats).
    int64_t Balance(core::coins::CoinType type);
    // A receive address of the coin's account, once it has one.
    std::string ReceiveAddress(core::coins::CoinType type);
    std::optional<core::swaps::coinswap::CoinSwap> StoredSwap(const std::string& swapId);

    const std::string& GetAddress() const { return address_; }
    const QUuid& GetClientUuid() const { return client_uuid_; }
    core::swaps::coinswap::SwapProcessor& GetProcessor() { return *processor_; }

private:
    BtcOrvSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const nlohmann::json& servers,
                   const nlohmann::json& settings);

    SwapRelay relay_;
    std::string address_;
    AccountWallet wallet_;
    QUuid client_uuid_;
    std::unique_ptr<SwapRelayStatus> status_;
    std::unique_ptr<core::swaps::coinswap::SwapProcessor> processor_;
};

// The phrase of the wallet of `phrase_word`: one of four published test phrases.
std::vector<std::string> SwapWalletPhrase(int phrase_word);
// The id of the wallet of `phrase_word`, the folder its files live in.
std::string SwapWalletId(int phrase_word);

// A trade of `btc` sats for `orv` sats: the maker sells BTC, the taker buys it with ORV, so the
// taker (Alice) locks ORV and the maker (Bob) locks BTC; with `makerSellsBtc` false the other way
// round (Alice locks BTC, Bob locks ORV).
std::shared_ptr<core::trades::ITrade> MakeBtcOrvTrade(const std::string& id, const BtcOrvSwapNode& maker,
                                                      const BtcOrvSwapNode& taker, int64_t btc, int64_t orv,
                                                      bool makerSellsBtc = true);
// The same trade between sides known by their client id (braced) and relay address, as a
// wallet in another process sees them; `wallet` gives the coins.
struct SwapParty {
    std::string client;
    std::string address;
};
std::shared_ptr<core::trades::ITrade> MakeBtcOrvTrade(const std::string& id, core::wallet::Wallet& wallet,
                                                      const SwapParty& maker, const SwapParty& taker, int64_t btc,
                                                      int64_t orv, bool makerSellsBtc = true);

// The swap action name a relay payload carries; empty for any other payload.
std::string SwapActionOf(const std::string& payload);
// A swap action as a peer sends it, under a new message id.
std::string ActionPayload(const std::string& swapId, const std::string& action, const nlohmann::json& data);
// Rewrites the data of the swap action `action` in a relay payload, as a peer that lies about it
// would send it; any other payload stays as it is.
void RewriteAction(std::string& payload, const std::string& action, const std::function<void(nlohmann::json&)>& change);

// Whether the swap has been in the state (or is in it), by its saved state and history.
bool PassedState(const core::swaps::coinswap::CoinSwap& swap, const std::string& name);

// The swap's current state as the worker saved it; empty when there is none.
std::string SavedState(const core::swaps::coinswap::CoinSwap& swap);
// The step log and state history, one line each, as the user would follow the swap.
std::string DescribeSwap(const core::swaps::coinswap::CoinSwap& swap);

}  // namespace velkor::test
