#pragma once

// The composition root of one opened wallet: it builds the domain tables (coins, assets, currency
// pairs), the wallet's network services and the per-coin key holders, starts the services once
// the main window is ready and stops and frees everything in a fixed order when it goes. Every
// page of the user interface gets the Wallet in its constructor and reaches the wallet's parts
// through it. Lives on the GUI thread.

#include "app/utils/ThreadPool.h"
#include "app/utils/ThreadSafety.h"
#include "app/wallet/WalletServices.h"
#include "common/NotificationType.h"
#include "core/IWalletContext.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"
#include "core/p2p/IP2PNetworkStatusListener.h"
#include "core/trades/TradePtr.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class QNetworkAccessManager;
class IP2PGateway;

namespace velkor::config {
class IConfigurator;
}
namespace velkor::core::hdwallet {
class HDWallet;
class HDWalletWrapper;
}  // namespace velkor::core::hdwallet
namespace velkor::core::coins {
struct Coin;
class Coins;
}  // namespace velkor::core::coins
namespace velkor::core::assets {
class Assets;
}
namespace velkor::core::currencies {
class CurrencyPairs;
}
namespace velkor::core::database {
class IVelkorDatabase;
}
namespace velkor::core::orderservice {
class IOrderServiceClient;
}
namespace velkor::core::accounts {
class IAccount;
}
namespace velkor::core::ethereum {
class EthereumObserver;
}
namespace velkor::core::bitcoin {
class BitcoinObserver;
}
namespace velkor::core::orvelle {
class OrvelleObserver;
}
namespace velkor::core::monero {
class MoneroObserver;
}
namespace velkor::core::swaps {
class ISwapProcessor;
namespace coinswap {
class SwapClaims;
class SwapProcessor;
}
}  // namespace velkor::core::swaps
namespace velkor::updater {
class Updater;
}

namespace velkor::core::wallet {

class P2PGatewayProxy;

class Wallet : public QObject, public IP2PNetworkStatusListener, public IWalletContext {
    Q_OBJECT

public:
    static constexpr uint32_t kPoolThreads = 32;

    // One coin's own copy of the HD wallet, behind a lock of its own, so accounts of different
    // coins derive keys without waiting for each other.
    using CoinEntry = std::tuple<std::shared_ptr<hdwallet::HDWalletWrapper>,
                                 std::shared_ptr<hdwallet::HDWallet>, std::shared_ptr<coins::Coin>>;

    // Copies the id and settings and keeps the three pointers (none owned; the network manager may
    // be null). Builds everything and starts nothing.
    Wallet(const WalletId& walletId, const database::DatabaseSettings& settings,
           QNetworkAccessManager* network, hdwallet::HDWalletWrapper* hdWallet,
           config::IConfigurator* configurator, QObject* parent = nullptr);
    // Stops the services, waits for the pool's tasks, then frees the accounts, the services and the
    // domain tables.
    ~Wallet() override;

    // Starts the services in their fixed order; called once, when the main window is set up. Tells
    // the user then (WalletNotification) when config.json's Monero wallet-rpc ports were refused.
    void StartServices();
    // Stops the services in their fixed order; a second call is harmless.
    void StopServices();

    // A new store object for the wallet's database, for one piece of work on any thread.
    std::shared_ptr<database::IVelkorDatabase> GetDatabase() const override;
    // The client UUID of the wallet's document in braces; empty (logged) when the document has
    // none and none can be saved.
    QString GetClientUuid() const override;

    const WalletId& GetWalletId() const override { return wallet_id_; }
    const database::DatabaseSettings& GetDatabaseSettings() const override { return settings_; }
    QNetworkAccessManager* GetNetworkAccessManager() const { return network_; }
    hdwallet::HDWalletWrapper* GetHDWalletWrapper() const { return hd_wallet_; }
    config::IConfigurator* GetConfigurator() const override { return configurator_; }
    // True unless the configuration's "net-type" is something other than "testnet".
    bool IsTestnet() const override { return testnet_; }
    // The pool the accounts run their operations on.
    thread_pool& GetThreadPool() override { return pool_; }
    const std::vector<std::shared_ptr<CoinEntry>>& GetCoinEntries() const { return coin_entries_; }
    // The key holder of `coin` (a token's is its chain coin's); null when there is none.
    std::shared_ptr<CoinEntry> FindCoinEntry(const coins::Coin& coin) const;
    const std::shared_ptr<coins::Coins>& GetCoins() const override { return coins_; }
    const std::shared_ptr<assets::Assets>& GetAssets() const { return assets_; }
    const std::shared_ptr<currencies::CurrencyPairs>& GetCurrencyPairs() const { return pairs_; }
    // The wallet's "blockchain-settings.json"; null JSON when it could not be read.
    const nlohmann::json& GetBlockchainSettings() const override { return *blockchain_settings_; }
    // The order service; null until the wallet has one.
    orderservice::IOrderServiceClient* GetOrderService() const { return order_service_.get(); }
    // Takes `service` as the order service of a wallet built without the relay (its node then runs
    // elsewhere, as when several wallets share one machine's loopback); its trades are announced
    // like those of a built one. Ignored (false) when the wallet built its own.
    bool UseOrderService(std::unique_ptr<orderservice::IOrderServiceClient> service);
    // Takes this updater when the wallet has none yet (a wallet without the relay); false
    // otherwise. Its gateway must stop delivering before the Wallet goes.
    bool UseUpdater(std::unique_ptr<updater::Updater> updater);
    // The Monero observer of the "main" wallet-rpc process (the account's) and of the "swaps" one
    // (the swap wallets', run on demand); null when the configuration has no network type.
    monero::MoneroObserver* GetMoneroObserver() const { return monero_main_.get(); }
    monero::MoneroObserver* GetMoneroSwapsObserver() const override { return monero_swaps_.get(); }
    swaps::coinswap::SwapClaims& GetSwapClaims() override { return *swap_claims_; }
    // The swap processor; null when the wallet runs without the relay.
    swaps::ISwapProcessor* GetSwapProcessor() const;
    // The updater; null when the wallet runs without the relay.
    updater::Updater* GetUpdater() const { return updater_.get(); }
    // The relay transport every service uses (the proxy over the Waku gateway); null when the
    // configuration has no network type.
    IP2PGateway* GetP2PGateway() const override;
    // The relay status last reported; Initial until the relay reports.
    P2PNetworkStatus GetP2PNetworkStatus() const { return relay_status_.load(); }
    // Stores the relay status and announces it with P2pConnectionStatusChanged; called on the
    // relay's threads.
    void NetworkStatusChanged(P2PNetworkStatus status) override;
    // Why the relay's node could not start at its last start; empty while it runs or before it
    // started.
    QString GetRelayStartFailure() const;
    // Stores the outcome and announces it with RelayStartFinished; called on the relay's threads.
    void NodeStartFinished(const std::string& failure) override;
    // The services in their start and stop order.
    WalletServices& GetServices() { return services_; }
    // The accounts, one per coin, in creation order; owned by the Wallet.
    const std::vector<accounts::IAccount*>& GetAccounts() const override { return accounts_; }
    // The first account whose coin uid is `coinUid`; null when there is none.
    accounts::IAccount* FindAccount(const std::string& coinUid) const override;
    // The observer of the Ethereum-chain network with the coin's network name; null when the
    // configuration names no network type.
    ethereum::EthereumObserver* FindEthereumObserver(const coins::Coin& coin) const;
    // The Electrum observers of Bitcoin and Orvelle; built with the Wallet, never null.
    bitcoin::BitcoinObserver* GetBitcoinObserver() const { return bitcoin_observer_.get(); }
    orvelle::OrvelleObserver* GetOrvelleObserver() const { return orvelle_observer_.get(); }
    // Appends `account` to the account list and takes ownership of it; the account must not
    // outlive the Wallet's thread pool, so it is deleted before the pool goes.
    void AddAccount(accounts::IAccount* account);

Q_SIGNALS:
    // Asks the application object to rebuild the Wallet.
    void Reinit();
    void ResponseSwapAbility(bool available, QUuid request_id);
    // A user-facing event of a service or account.
    void WalletNotification(velkor::common::NotificationType type, QString msg);
    void P2pConnectionStatusChanged();
    void RelayStartFinished();

public Q_SLOTS:
    void OnNotification(velkor::common::NotificationType type, QString msg);
    // Announces a trade agreed on the order book and hands it to the swap processor (without one,
    // the trade is dropped with an error line).
    void OnNewTrade(velkor::core::trades::TradePtr trade);

private:
    void CreateServices();
    void CreateAccounts();
    void AddCoinEntry(const std::shared_ptr<coins::Coin>& coin, const hdwallet::HDWallet& source);
    // One observer per Ethereum-chain network of the coin list, named after the network.
    void CreateEthereumObservers(const nlohmann::json& config);
    // The ETH or token account of the coin on its network's observer.
    void AddEthereumAccount(const std::shared_ptr<coins::Coin>& coin);
    // Builds the BTC-like account of the coin on its entry's key holder; none for a coin without
    // an entry or of another kind.
    void CreateAccount(const std::shared_ptr<coins::Coin>& coin);
    // Reads "net-type" (testnet when missing) into the testnet flag; answers the document.
    nlohmann::json ReadConfig();
    void DestroyServices();
    // Sends both wallet processes the termination signal (once each) without waiting: each
    // stores its wallet and exits.
    void TerminateMoneroProcesses();
    std::unique_ptr<monero::MoneroObserver> MakeMoneroObserver(uint16_t port);

    WalletId wallet_id_;
    database::DatabaseSettings settings_;
    QNetworkAccessManager* network_;
    hdwallet::HDWalletWrapper* hd_wallet_;
    config::IConfigurator* configurator_;
    bool testnet_ = true;
    std::atomic<P2PNetworkStatus> relay_status_{P2PNetworkStatus::Initial};
    mutable velkor::utils::Mutex relay_start_mutex_;
    QString relay_start_failure_ GUARDED_BY(relay_start_mutex_);
    thread_pool pool_{kPoolThreads};
    std::vector<std::shared_ptr<CoinEntry>> coin_entries_;
    std::vector<accounts::IAccount*> accounts_;
    std::shared_ptr<coins::Coins> coins_;
    std::shared_ptr<assets::Assets> assets_;
    std::shared_ptr<currencies::CurrencyPairs> pairs_;
    std::unique_ptr<nlohmann::json> blockchain_settings_;
    // By observer name ("ethereum-sepolia"); freed after the accounts that use them.
    std::map<std::string, std::unique_ptr<ethereum::EthereumObserver>> ethereum_observers_;
    std::unique_ptr<bitcoin::BitcoinObserver> bitcoin_observer_;
    std::unique_ptr<orvelle::OrvelleObserver> orvelle_observer_;
    std::unique_ptr<monero::MoneroObserver> monero_main_;
    std::unique_ptr<monero::MoneroObserver> monero_swaps_;
    std::unique_ptr<IP2PGateway> waku_gateway_;
    std::unique_ptr<P2PGatewayProxy> p2p_proxy_;
    QString client_uuid_;
    std::unique_ptr<orderservice::IOrderServiceClient> order_service_;
    std::shared_ptr<swaps::coinswap::SwapProcessor> swap_processor_;
    // Read from the store at the first claim, so building it costs nothing.
    std::unique_ptr<swaps::coinswap::SwapClaims> swap_claims_;
    std::unique_ptr<updater::Updater> updater_;
    WalletServices services_;
    // Why config.json's Monero wallet-rpc ports were refused, until StartServices tells the user.
    QString port_refusal_;
};

}  // namespace velkor::core::wallet
