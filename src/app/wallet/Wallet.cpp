#include "app/wallet/Wallet.h"

#include "app/config/IConfigurator.h"
#include "app/config/VelkorConfigurator.h"
#include "app/utils/DecimalUtils.h"
#include "app/utils/Float100.h"
#include "app/utils/Log.h"
#include "app/wallet/MarketDataSetup.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumErc20Account.h"
#include "core/accounts/MoneroAccount.h"
#include "core/coins/Coin.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/OrvelleAccount.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/appdata/AppData.h"
#include "core/assets/Assets.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/indexservice/IndexService.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "core/orders/OrderAsset.h"
#include "core/orderservice_distributed/OrderService.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/p2p/waku/CreateWakuGateway.h"
#include "core/swaps/FeeCalculator.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapClaims.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/trades/ITrade.h"
#include "updater/Updater.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <utility>

namespace velkor::core::wallet {

namespace {

// How far back the relay's history is replayed on every connection, and how long peers' orders
// live without a refresh: 120 s.
constexpr P2PGatewayProxy::Ticks kOrderRefreshPeriod{1'200'000'000};
// The swaps' wallet process runs while a swap's Monero step uses it and this long after: a swap
// that looks at its Monero wallet every few minutes keeps it, an idle wallet does not run it.
constexpr int kSwapWalletProcessLingerMs = 10 * 60 * 1000;
// Places of an amount in the new-swap notice: enough for every coin's smallest unit (ether's 18).
constexpr unsigned kNoticeDigits = 18;

// Bitcoin-family coins get an account only on their native segwit path; every other coin on the
// path its table gives.
bool KeepsAccount(const coins::Coin& coin) {
    const bool bitcoinFamily =
        coin.coin_type == coins::CoinType::Bitcoin || coin.coin_type == coins::CoinType::Orvelle;
    return !bitcoinFamily || coin.purpose_type == coins::PurposeType::BIP84;
}

bool IsEthereumChainAccount(const coins::Coin& coin) {
    return coin.coin_type == coins::CoinType::Ethereum && coin.purpose_type == coins::PurposeType::BIP44;
}

// "Ethereum Sepolia" -> "ethereum-sepolia": the network's key in the configuration.
std::string ObserverName(const coins::Coin& coin) {
    return QString::fromStdString(coin.network_name).toLower().replace(QLatin1Char(' '), QLatin1Char('-')).toStdString();
}

}  // namespace

Wallet::Wallet(const WalletId& walletId, const database::DatabaseSettings& settings,
               QNetworkAccessManager* network, hdwallet::HDWalletWrapper* hdWallet,
               config::IConfigurator* configurator, QObject* parent)
    : QObject(parent),
      wallet_id_(walletId),
      settings_(settings),
      network_(network),
      hd_wallet_(hdWallet),
      configurator_(configurator),
      blockchain_settings_(std::make_unique<nlohmann::json>()) {
    InstallConversion([](Wallet* wallet) -> IWalletContext* { return wallet; });
    trades::RegisterTradeMetaTypes();
    qRegisterMetaType<velkor::common::NotificationType>("velkor::common::NotificationType");
    coins_ = std::make_shared<coins::Coins>(true);
    assets_ = std::make_shared<assets::Assets>(coins_);
    pairs_ = std::make_shared<currencies::CurrencyPairs>(assets_);
    // Every record of the store, whichever client made it: a value one of them holds must not be
    // taken by another swap. A store without its key holds no swap record.
    swap_claims_ = std::make_unique<swaps::coinswap::SwapClaims>([this]() {
        std::optional<std::vector<swaps::coinswap::CoinSwap>> swaps;
        if (!settings_.HasRowKeys()) {
            return std::optional<std::vector<swaps::coinswap::CoinSwap>>(std::vector<swaps::coinswap::CoinSwap>());
        }
        const auto database = GetDatabase();
        if (!database || !database->GetAllCoinSwaps(swaps, std::nullopt, std::nullopt)) {
            return std::optional<std::vector<swaps::coinswap::CoinSwap>>();
        }
        return std::optional<std::vector<swaps::coinswap::CoinSwap>>(swaps.value_or(std::vector<swaps::coinswap::CoinSwap>()));
    });
    CreateServices();
    CreateAccounts();
}

Wallet::~Wallet() {
    // Each wallet process stores its wallet and exits on the termination signal; it is sent
    // before the services stop, so that their stop adds no stop_wallet request to it.
    TerminateMoneroProcesses();
    StopServices();
    // No account operation may outlive the account it runs on.
    pool_.wait_for_tasks();
    for (auto it = accounts_.rbegin(); it != accounts_.rend(); ++it) {
        delete *it;
    }
    accounts_.clear();
    DestroyServices();
    pairs_.reset();
    assets_.reset();
    coins_.reset();
}

nlohmann::json Wallet::ReadConfig() {
    nlohmann::json config;
    if (configurator_ == nullptr || !configurator_->GetConfig(config)) {
        config = nlohmann::json();
    }
    const std::optional<std::string> netType = config::VelkorConfigurator::GetNetType(config, "testnet");
    testnet_ = netType.value_or("testnet") == "testnet";
    return config;
}

void Wallet::CreateServices() {
    const nlohmann::json config = ReadConfig();
    // The chain observers are built here first, each as its back end becomes part of the program.
    CreateEthereumObservers(config);
    bitcoin_observer_ =
        std::make_unique<bitcoin::BitcoinObserver>(wallet_id_, settings_, "bitcoin", configurator_);
    orvelle_observer_ =
        std::make_unique<orvelle::OrvelleObserver>(wallet_id_, settings_, "orvelle", configurator_);
    services_.Set(WalletServices::Slot::BitcoinObserver, bitcoin_observer_.get());
    services_.Set(WalletServices::Slot::OrvelleObserver, orvelle_observer_.get());

    // Without a network type in the configuration the wallet runs without the relay, the order
    // service, the swap engine and the updater.
    const std::optional<config::ServerSettings> monero = config::VelkorConfigurator::GetServerSettings(config, "monero");
    if (!monero) {
        return;
    }
    const auto port = [&monero](const char* name) -> uint16_t {
        const auto found = monero->rpc_ports.find(name);
        return found == monero->rpc_ports.end() ? 0 : found->second;
    };
    uint16_t swapsPort = port("swaps");
    if (swapsPort != 0 && swapsPort == port("main")) {
        // Whichever process started second could never listen. The account's keeps the port; the
        // swaps' takes a free one (port 0) rather than none, so that running swaps still reach
        // their Monero.
        VLOG_ERROR(log::Main) << "config.json gives both Monero wallet-rpc processes port " << swapsPort
                              << "; the swaps' one takes a free port";
        port_refusal_ = QObject::tr("config.json gives both Monero wallet processes the same port, %1 "
                                    "(rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). "
                                    "That is refused: the swaps' process takes a free port for now. Set two "
                                    "different free ports there.")
                            .arg(swapsPort);
        swapsPort = 0;
    }
    monero_main_ = MakeMoneroObserver(port("main"));
    monero_swaps_ = MakeMoneroObserver(swapsPort);
    monero_swaps_->SetRpcServerOnDemand(kSwapWalletProcessLingerMs);
    for (const auto& [observer, setting] : {std::pair{monero_main_.get(), "rpc-bind-port-main"},
                                            std::pair{monero_swaps_.get(), "rpc-bind-port-swaps"}}) {
        const QString key = QString::fromLatin1(setting);
        connect(observer->GetRpcServer(), &monero::MoneroWalletRpcServer::PortTaken, this,
                [this, key](quint16 configured, quint16 used) {
                    // Shown as a warning: the wallet works, on a port that may change at its next start.
                    Q_EMIT WalletNotification(
                        velkor::common::NotificationType::Disconnected,
                        QObject::tr("Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in "
                                    "config.json) is in use by another program, perhaps another copy of this "
                                    "program. The Monero wallet uses port %3 for now; to keep a port of its own, "
                                    "set a free one there.")
                            .arg(configured)
                            .arg(key)
                            .arg(used));
                },
                Qt::QueuedConnection);
    }
    services_.Set(WalletServices::Slot::MoneroMain, monero_main_.get());
    services_.Set(WalletServices::Slot::MoneroSwaps, monero_swaps_.get());
    // Wallet-rpc processes an earlier run of this wallet left behind would hold the ports and the
    // wallet files; those of another wallet belong to another copy of the program.
    services_.SetBeforeStart([id = wallet_id_.text] { monero::MoneroWalletRpcServer::KillRunningProcesses(id); });
    const std::string folder = config::VelkorConfigurator::GetWalletFolderPath(wallet_id_.text).toStdString();
    waku_gateway_ = CreateWakuGateway(config::VelkorConfigurator::GetBootstrapNodes(config, std::nullopt), folder,
                                      config::VelkorConfigurator::GetRelaySharedKey(config).value_or(std::string()));
    p2p_proxy_ = std::make_unique<P2PGatewayProxy>(*waku_gateway_, kOrderRefreshPeriod);
    // The gateway is started directly, first of all services, and stopped after them.
    services_.SetRelay([this] { waku_gateway_->Start(); }, [this] { waku_gateway_->Stop(); });
    // The order service gets the client UUID and the proxy; every trade it agrees on becomes a swap.
    client_uuid_ = GetClientUuid();
    order_service_ = std::make_unique<orderservice_distributed::OrderService>(*p2p_proxy_, kOrderRefreshPeriod,
                                                                              settings_, client_uuid_, this);
    connect(order_service_.get(), &orderservice::IOrderServiceClient::NewTrade, this, &Wallet::OnNewTrade);
    services_.Set(WalletServices::Slot::OrderService, order_service_.get());
    p2p_proxy_->RegisterNetworkStatusListener(this);
    // Not a Qt child: the Wallet frees it itself, after the relay stopped delivering to it.
    swap_processor_ = std::make_shared<swaps::coinswap::SwapProcessor>(p2p_proxy_.get(), this);
    services_.SetSwapProcessor(swap_processor_.get());
    if (configurator_ != nullptr) {
        configurator_->GetBlockchainSettings(*blockchain_settings_);
        swaps::coinswap::SwapClock::ApplySettings(config::VelkorConfigurator::GetSwapTimings(*blockchain_settings_));
        swaps::SetAssetPoolContracts(config::VelkorConfigurator::GetSwapContract(*blockchain_settings_, false),
                                     config::VelkorConfigurator::GetSwapContract(*blockchain_settings_, true));
    }
    updater_ = std::make_unique<updater::Updater>(p2p_proxy_.get(), config::VelkorConfigurator::GetUpdaterSettings(config));
    // The price index is process-wide: the Wallet feeds it the wallet's pairs and endpoints, and
    // it starts after every other service and stops after them.
    indexservice::IndexService* index = indexservice::IndexService::Instance();
    ApplyMarketDataSettings(config::VelkorConfigurator::GetMarketDataSettings(config), *index);
    index->Init(pairs_);
    services_.SetPriceIndex([index] { index->Start(); }, [index] { index->Stop(); });
}

void Wallet::CreateAccounts() {
    ReadConfig();
    if (hd_wallet_ == nullptr) {
        return;
    }
    std::unique_ptr<hdwallet::HDWallet> copy;
    {
        auto lock = hd_wallet_->Lock();
        copy = std::make_unique<hdwallet::HDWallet>(*lock);
    }
    // Without a phrase there are no keys: a BTC-like account could not find a single address.
    const bool keys = copy->IsInitialised();
    const auto& list = testnet_ ? coins_->testnet_coins : coins_->mainnet_coins;
    for (const coins::CoinPtr& coin : list) {
        if (coin && KeepsAccount(*coin)) {
            AddCoinEntry(coin, *copy);
            if (IsEthereumChainAccount(*coin)) {
                AddEthereumAccount(coin);
            } else if (keys) {
                CreateAccount(coin);
            }
        }
    }
}

void Wallet::AddCoinEntry(const coins::CoinPtr& coin, const hdwallet::HDWallet& source) {
    for (const auto& entry : coin_entries_) {
        if (*std::get<2>(*entry) == *coin) {
            return;
        }
    }
    auto wallet = std::make_shared<hdwallet::HDWallet>(source);
    auto wrapper = std::make_shared<hdwallet::HDWalletWrapper>(wallet.get(), false);
    coin_entries_.push_back(std::make_shared<CoinEntry>(std::move(wrapper), std::move(wallet), coin));
}

void Wallet::CreateEthereumObservers(const nlohmann::json& config) {
    const auto& list = testnet_ ? coins_->testnet_coins : coins_->mainnet_coins;
    for (const coins::CoinPtr& coin : list) {
        if (!coin || !IsEthereumChainAccount(*coin)) {
            continue;
        }
        const std::string name = ObserverName(*coin);
        if (ethereum_observers_.count(name) != 0) {
            continue;
        }
        // Without a network type there is nothing to connect to, and no account is made.
        const auto settings = config::VelkorConfigurator::GetServerSettings(config, name);
        if (!settings) {
            continue;
        }
        auto observer = std::make_unique<ethereum::EthereumObserver>(wallet_id_.text, settings_, *settings, network_,
                                                                     QString::fromStdString(name));
        // The accounts sign for the coin table's chain: a node of another chain is not used. A
        // token's own network name is its name; the chain's is its native coin's.
        const coins::Coin& native = coin->parent ? *coin->parent : *coin;
        const std::string& id = native.chain_id;
        uint64_t chainId = 0;
        const auto [end, failed] = std::from_chars(id.data(), id.data() + id.size(), chainId);
        if (failed == std::errc() && end == id.data() + id.size() && chainId != 0) {
            observer->SetExpectedChain(chainId, native.network_name);
        }
        services_.SetEthereumObserver(coin->network_id, observer.get());
        ethereum_observers_.emplace(name, std::move(observer));
    }
}

ethereum::EthereumObserver* Wallet::FindEthereumObserver(const coins::Coin& coin) const {
    const auto it = ethereum_observers_.find(ObserverName(coin));
    return it == ethereum_observers_.end() ? nullptr : it->second.get();
}

void Wallet::AddEthereumAccount(const coins::CoinPtr& coin) {
    ethereum::EthereumObserver* observer = FindEthereumObserver(*coin);
    const auto entry = FindCoinEntry(*coin);
    if (observer == nullptr || !entry) {
        return;
    }
    hdwallet::HDWalletWrapper* wrapper = std::get<0>(*entry).get();
    if (coin->token_type == coins::TokenType::Token) {
        AddAccount(new accounts::EthereumErc20Account(this, wrapper, coin, observer, &pool_));
    } else {
        AddAccount(new accounts::EthereumAccount(this, wrapper, coin, observer, &pool_));
    }
}

void Wallet::CreateAccount(const coins::CoinPtr& coin) {
    const auto entry = FindCoinEntry(*coin);
    if (!entry) {
        return;
    }
    hdwallet::HDWalletWrapper* wrapper = std::get<0>(*entry).get();
    if (coin->coin_type == coins::CoinType::Monero) {
        if (monero_main_) {
            AddAccount(new accounts::MoneroAccount(this, wrapper, coin, monero_main_.get(), &pool_, this));
        }
        return;
    }
    if (coin->purpose_type != coins::PurposeType::BIP84) {
        return;
    }
    if (coin->coin_type == coins::CoinType::Bitcoin) {
        AddAccount(new accounts::BitcoinAccount(this, wrapper, coin, bitcoin_observer_.get(), &pool_, this));
    } else if (coin->coin_type == coins::CoinType::Orvelle) {
        AddAccount(new accounts::OrvelleAccount(this, wrapper, coin, orvelle_observer_.get(), &pool_, this));
    }
}

accounts::IAccount* Wallet::FindAccount(const std::string& coinUid) const {
    for (accounts::IAccount* account : accounts_) {
        if (account->GetCoin() && account->GetCoin()->coin_uid == coinUid) {
            return account;
        }
    }
    return nullptr;
}

void Wallet::AddAccount(accounts::IAccount* account) {
    if (account != nullptr) {
        accounts_.push_back(account);
    }
}

std::shared_ptr<Wallet::CoinEntry> Wallet::FindCoinEntry(const coins::Coin& coin) const {
    const coins::Coin& key =
        (coin.token_type == coins::TokenType::Token && coin.parent) ? *coin.parent : coin;
    for (const auto& entry : coin_entries_) {
        if (*std::get<2>(*entry) == key) {
            return std::get<0>(*entry) ? entry : nullptr;
        }
    }
    return nullptr;
}

void Wallet::StartServices() {
    services_.Start();
    // Told once the program shows its window; the Wallet is built before anyone listens.
    if (!port_refusal_.isEmpty()) {
        Q_EMIT WalletNotification(velkor::common::NotificationType::Error, std::exchange(port_refusal_, QString()));
    }
}

void Wallet::StopServices() {
    services_.Stop();
}

std::unique_ptr<monero::MoneroObserver> Wallet::MakeMoneroObserver(uint16_t port) {
    return std::make_unique<monero::MoneroObserver>(wallet_id_, settings_, network_, "monero", configurator_, port,
                                                    this);
}

void Wallet::DestroyServices() {
    StopServices();
    services_.Clear();
    if (swap_processor_) {
        // No relay message may reach the processor once it is gone.
        p2p_proxy_->UnregisterReceiver(swap_processor_.get());
        p2p_proxy_->WaitForDeliveries();
        swap_processor_.reset();
    }
    TerminateMoneroProcesses();
    monero_swaps_.reset();
    monero_main_.reset();
    ethereum_observers_.clear();
    orvelle_observer_.reset();
    bitcoin_observer_.reset();
    order_service_.reset();
    // Its notice receiver unregisters from the proxy as it goes.
    updater_.reset();
    // The proxy stops the gateway and ends its delivery thread before the gateway goes.
    p2p_proxy_.reset();
    waku_gateway_.reset();
}

void Wallet::TerminateMoneroProcesses() {
    // Each wallet process takes a second or two to store its wallet and exit: both are asked
    // first, so that closing waits for them together instead of for one after the other.
    for (monero::MoneroObserver* observer : {monero_swaps_.get(), monero_main_.get()}) {
        if (observer != nullptr && observer->GetRpcServer() != nullptr) {
            observer->GetRpcServer()->Terminate();
        }
    }
}

bool Wallet::UseUpdater(std::unique_ptr<updater::Updater> updater) {
    if (updater_ || !updater) {
        return false;
    }
    updater_ = std::move(updater);
    return true;
}

bool Wallet::UseOrderService(std::unique_ptr<orderservice::IOrderServiceClient> service) {
    if (order_service_ || !service) {
        return false;
    }
    order_service_ = std::move(service);
    connect(order_service_.get(), &orderservice::IOrderServiceClient::NewTrade, this, &Wallet::OnNewTrade);
    return true;
}

std::shared_ptr<database::IVelkorDatabase> Wallet::GetDatabase() const {
    return database::sql::MakeVelkorDatabase(settings_);
}

QString Wallet::GetClientUuid() const {
    const std::optional<QUuid> uuid = appdata::AppData::GetOrCreateClientUuid(wallet_id_);
    if (!uuid) {
        VLOG_ERROR(log::Main) << "Failed to get client uuid";
        return QString();
    }
    return uuid->toString(QUuid::WithBraces);
}

IP2PGateway* Wallet::GetP2PGateway() const {
    return p2p_proxy_.get();
}

void Wallet::NetworkStatusChanged(P2PNetworkStatus status) {
    relay_status_.exchange(status);
    Q_EMIT P2pConnectionStatusChanged();
}

QString Wallet::GetRelayStartFailure() const {
    velkor::utils::LockGuard lock(relay_start_mutex_);
    return relay_start_failure_;
}

void Wallet::NodeStartFinished(const std::string& failure) {
    {
        velkor::utils::LockGuard lock(relay_start_mutex_);
        relay_start_failure_ = QString::fromStdString(failure);
    }
    Q_EMIT RelayStartFinished();
}

swaps::ISwapProcessor* Wallet::GetSwapProcessor() const {
    return swap_processor_.get();
}

void Wallet::OnNotification(velkor::common::NotificationType type, QString msg) {
    Q_EMIT WalletNotification(type, msg);
}

void Wallet::OnNewTrade(velkor::core::trades::TradePtr trade) {
    if (!trade) {
        VLOG_ERROR(log::Main) << "New trade: trade is null";
        return;
    }
    // The user knows a swap by what it trades; its id only serves to find it in the swap's log.
    const auto amount = [](const orders::OrderAsset& asset) {
        return QString::fromStdString(utils::DecimalToString(asset.total_amount, kNoticeDigits, true));
    };
    const orders::OrderAsset& alpha = trade->GetAlphaAsset();
    const orders::OrderAsset& beta = trade->GetBetaAsset();
    VLOG_INFO(log::Main) << "New swap " << trade->GetId() << ": " << utils::ToString(alpha.total_amount) << " "
                         << alpha.coin_code << " for " << utils::ToString(beta.total_amount) << " " << beta.coin_code;
    Q_EMIT WalletNotification(velkor::common::NotificationType(2),
                              QObject::tr("New swap %1/%2: %3 %1 for %4 %2")
                                  .arg(QString::fromStdString(alpha.coin_code), QString::fromStdString(beta.coin_code),
                                       amount(alpha), amount(beta)));
    if (swap_processor_) {
        swap_processor_->StartNewSwap(trade);
    } else {
        VLOG_ERROR(log::Main) << "New trade " << trade->GetId() << ": no swap engine to run it";
    }
}

}  // namespace velkor::core::wallet

#include "moc_Wallet.cpp"
