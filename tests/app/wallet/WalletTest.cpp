#include "app/config/IConfigurator.h"
#include "app/utils/FileSystem.h"
#include "app/utils/Float100.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "app/wallet/WalletServices.h"
#include "core/accounts/EthereumErc20Account.h"
#include "core/coins/Coin.h"
#include "core/network/service/ICoinNetworkObserver.h"
#include "common/IService.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/OrvelleAccount.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/orders/OrderAsset.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/appdata/AppData.h"
#include "core/assets/Assets.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/database/IVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/accounts/MoneroAccount.h"
#include "core/monero/MoneroObserver.h"
#include "core/p2p/IP2PGateway.h"
#include "app/config/VelkorConfigurator.h"
#include "core/indexservice/IExchangeProvider.h"
#include "core/indexservice/IndexService.h"
#include "core/indexservice/OkxProvider.h"
#include "core/swaps/ISwapProcessor.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/trades/Trade.h"
#include "common/FastWalletKey.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using velkor::core::wallet::Wallet;
using velkor::core::wallet::WalletServices;

namespace {

[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

const std::vector<std::string> kPhrase = [] {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    return words;
}();

// What the services did, in order; written from the relay's start thread as well.
class Journal {
public:
    void Add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    // The entries so far; the journal is empty afterwards.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(entries_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

// A service that writes "<name> start" and "<name> stop" into a shared journal.
class JournalService : public velkor::common::IService {
public:
    JournalService(std::string name, Journal& journal)
        : name_(std::move(name)), journal_(journal) {}
    void Started() override {}
    void Stopped() override {}
    void ServiceStateChanged(ServiceState) override {}
    void ServiceNotification(velkor::common::NotificationType, QString) override {}
    std::string ServiceName() const override { return name_; }
    void Start() override { journal_.Add(name_ + " start"); }
    void Stop() override { journal_.Add(name_ + " stop"); }
    void Restart() override {}

private:
    std::string name_;
    Journal& journal_;
};

// A swap processor that writes "<name> start" and "<name> stop" into a shared journal.
class JournalSwapProcessor : public velkor::core::swaps::ISwapProcessor {
public:
    JournalSwapProcessor(std::string name, Journal& journal)
        : name_(std::move(name)), journal_(journal) {}
    void Start() override { journal_.Add(name_ + " start"); }
    void Stop() override { journal_.Add(name_ + " stop"); }
    bool IsRunning() const override { return false; }
    bool HasActiveSwaps() const override { return false; }
    void StartNewSwap(std::shared_ptr<velkor::core::trades::ITrade>) override {}

private:
    std::string name_;
    Journal& journal_;
};

// Configuration documents given by the test.
class GivenConfig : public velkor::config::IConfigurator {
public:
    explicit GivenConfig(nlohmann::json config, nlohmann::json settings = nlohmann::json::object())
        : config_(std::move(config)), settings_(std::move(settings)) {}
    bool GetConfig(nlohmann::json& out) override {
        out = config_;
        return !config_.is_null();
    }
    bool GetBlockchainSettings(nlohmann::json& out) override {
        out = settings_;
        return true;
    }

private:
    nlohmann::json config_;
    nlohmann::json settings_;
};

// An opened wallet of the known phrase: its document loaded, its HD wallet initialised.
struct OpenedWallet {
    velkor::core::WalletId id = velkor::core::MakeWalletUuid(kPhrase);
    velkor::core::database::DatabaseSettings settings;
    std::unique_ptr<velkor::core::hdwallet::HDWallet> hdWallet;
    std::unique_ptr<velkor::core::hdwallet::HDWalletWrapper> wrapper;

    OpenedWallet() {
        using velkor::core::appdata::AppData;
        EXPECT_TRUE(AppData::Create(id, "password", false));
        EXPECT_TRUE(AppData::Load(id, "password").first);
        settings.SetWalletId(id);
        settings.SetDirectory(velkor::filesystem::GetAppDataPath() + "/" + QString::fromStdString(id.text));
        settings.name = "quorvex-mainnet.db";
        hdWallet = std::make_unique<velkor::core::hdwallet::HDWallet>(id, settings);
        EXPECT_TRUE(hdWallet->Init(kPhrase, false));
        wrapper = std::make_unique<velkor::core::hdwallet::HDWalletWrapper>(hdWallet.get(), true);
    }
    std::unique_ptr<Wallet> Make(velkor::config::IConfigurator& config) {
        return std::make_unique<Wallet>(id, settings, nullptr, wrapper.get(), &config);
    }
};

nlohmann::json NetConfig(const char* netType) {
    return {{"common", {{"net-type", netType}}}, {netType, {{"database-name", "quorvex-mainnet.db"}}}};
}

}  // namespace

// The journal's services in every place, registered out of order on purpose: the order comes from
// the table, not from registration. The relay's start waits until `relayMayStart` is ready.
struct JournalServices {
    Journal journal;
    JournalService orders{"orders", journal}, bitcoin{"bitcoin", journal}, orvelle{"orvelle", journal},
        ethereum{"eth-1", journal}, arbitrum{"eth-42161", journal}, moneroMain{"monero-main", journal},
        moneroSwaps{"monero-swaps", journal};
    JournalSwapProcessor swaps{"swaps", journal};
    std::promise<void> relayMayStart;
    std::shared_future<void> relayAllowed = relayMayStart.get_future().share();
    WalletServices services;

    explicit JournalServices(bool relay) {
        using Slot = WalletServices::Slot;
        services.SetSwapProcessor(&swaps);
        services.SetEthereumObserver("42161", &arbitrum);
        services.SetEthereumObserver("1", &ethereum);
        services.Set(Slot::MoneroSwaps, &moneroSwaps);
        services.Set(Slot::MoneroMain, &moneroMain);
        services.Set(Slot::OrvelleObserver, &orvelle);
        services.Set(Slot::BitcoinObserver, &bitcoin);
        services.Set(Slot::OrderService, &orders);
        if (relay) {
            services.SetRelay(
                [this] {
                    journal.Add("waku starting");
                    // Bounded, so that a start that waits for its relay fails the test instead of hanging it.
                    relayAllowed.wait_for(10s);
                    journal.Add("waku started");
                },
                [this] { journal.Add("waku stop"); });
        }
        services.SetBeforeStart([this] { journal.Add("kill wallet-rpc"); });
        services.SetPriceIndex([this] { journal.Add("index start"); }, [this] { journal.Add("index stop"); });
    }
};

const std::vector<std::string> kStopOrder = {"swaps stop", "monero-swaps stop", "monero-main stop",
                                             "eth-1 stop", "eth-42161 stop", "orvelle stop",
                                             "bitcoin stop", "orders stop", "waku stop", "index stop"};

TEST(WalletServices, TheRelayStartsOffTheCallersThreadAndWhatSendsOnItStartsOnlyAfterIt) {
    JournalServices s(true);
    // Start returns while the relay start still runs: everything else is up, but neither the order
    // service nor the swap processor, which send on the relay.
    s.services.Start();
    std::vector<std::string> started = s.journal.Take();
    std::erase(started, "waku starting");  // its thread may not have begun yet
    EXPECT_EQ(started, (std::vector<std::string>{"kill wallet-rpc", "bitcoin start", "orvelle start", "eth-1 start",
                                                 "eth-42161 start", "monero-main start", "monero-swaps start",
                                                 "index start"}));
    s.relayMayStart.set_value();
    s.services.WaitForRelayStart();
    std::vector<std::string> after = s.journal.Take();
    std::erase(after, "waku starting");
    EXPECT_EQ(after, (std::vector<std::string>{"waku started", "orders start", "swaps start"}));

    s.services.Stop();
    EXPECT_EQ(s.journal.Take(), kStopOrder);
    // Emptied places are skipped.
    s.services.Set(WalletServices::Slot::OrderService, nullptr);
    s.services.SetEthereumObserver("42161", nullptr);
    s.services.Stop();
    EXPECT_EQ(s.journal.Take(),
              (std::vector<std::string>{"swaps stop", "monero-swaps stop", "monero-main stop", "eth-1 stop",
                                        "orvelle stop", "bitcoin stop", "waku stop", "index stop"}));
}

TEST(WalletServices, AStopDuringTheRelayStartWaitsForItAndWhatSendsOnTheRelayNeverStarts) {
    JournalServices s(true);
    s.services.Start();
    std::atomic<bool> stopped{false};
    std::thread closing([&] {
        s.services.Stop();
        stopped = true;
    });
    // The stop cannot stop a node whose start is still running inside the library.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(stopped);
    s.relayMayStart.set_value();
    closing.join();
    std::vector<std::string> journal = s.journal.Take();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "orders start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "swaps start"), 0);
    const auto stops = std::find(journal.begin(), journal.end(), "swaps stop");
    ASSERT_NE(stops, journal.end());
    EXPECT_EQ(std::vector<std::string>(stops, journal.end()), kStopOrder);
    EXPECT_EQ(std::vector<std::string>(journal.begin(), stops).back(), "waku started");

    // A start after the stop runs the whole way again. The relay may start at once now, so what
    // waits for it can start on the relay's thread while the caller's thread still starts the
    // rest: only their own order is fixed.
    s.services.Start();
    s.services.WaitForRelayStart();
    journal = s.journal.Take();
    const std::vector<std::string> relayed = {"waku started", "orders start", "swaps start"};
    std::vector<std::string> afterRelay;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(afterRelay), [&](const std::string& entry) {
        return std::find(relayed.begin(), relayed.end(), entry) != relayed.end();
    });
    EXPECT_EQ(afterRelay, relayed);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "index start"), 1);
    s.services.Stop();
}

TEST(WalletServices, WithoutARelayEverythingStartsInItsOrderOnTheCallersThread) {
    JournalServices s(false);
    s.services.Start();
    EXPECT_EQ(s.journal.Take(), (std::vector<std::string>{"kill wallet-rpc", "orders start", "bitcoin start",
                                                          "orvelle start", "eth-1 start", "eth-42161 start",
                                                          "monero-main start", "monero-swaps start", "swaps start",
                                                          "index start"}));
    s.services.Stop();
    std::vector<std::string> withoutRelay = kStopOrder;
    std::erase(withoutRelay, "waku stop");
    EXPECT_EQ(s.journal.Take(), withoutRelay);
}

TEST(Wallet, MainNetworkWalletBuildsTheTablesAndOneKeyHolderPerAccountCoin) {
    OpenedWallet opened;
    GivenConfig config(NetConfig("mainnet"), {{"common", {{"version", 3}}}});
    auto wallet = opened.Make(config);

    EXPECT_FALSE(wallet->IsTestnet());
    EXPECT_EQ(wallet->GetThreadPool().get_thread_count(), 32u);
    ASSERT_TRUE(wallet->GetCoins());
    EXPECT_EQ(wallet->GetAssets()->coins, wallet->GetCoins());
    EXPECT_EQ(wallet->GetCurrencyPairs()->assets, wallet->GetAssets());
    EXPECT_FALSE(wallet->GetCurrencyPairs()->mainnet_pairs.empty());
    EXPECT_EQ(wallet->GetBlockchainSettings()["common"]["version"], 3);

    // Every main-network coin that may hold an account has its own key holder with a copy of the
    // opened HD wallet; Bitcoin-family coins only on their segwit path.
    std::vector<std::string> codes;
    for (const auto& entry : wallet->GetCoinEntries()) {
        const auto& [wrapper, hdWallet, coin] = *entry;
        ASSERT_TRUE(wrapper && hdWallet && coin);
        EXPECT_NE(hdWallet.get(), opened.hdWallet.get());
        EXPECT_EQ(hdWallet->GetMnemonic(), opened.hdWallet->GetMnemonic());
        EXPECT_FALSE(hdWallet->IsTestnet());
        if (coin->coin_type == velkor::core::coins::CoinType::Bitcoin ||
            coin->coin_type == velkor::core::coins::CoinType::Orvelle) {
            EXPECT_EQ(coin->purpose_type, velkor::core::coins::PurposeType::BIP84) << coin->code;
        }
        codes.push_back(coin->code);
    }
    for (const char* code : {"XMR", "BTC", "ORV", "ETH", "USDT", "USDC", "DAI"}) {
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    }
    // A token's keys are its chain coin's.
    for (const auto& coin : wallet->GetCoins()->mainnet_coins) {
        if (coin->token_type == velkor::core::coins::TokenType::Token && coin->parent) {
            EXPECT_EQ(wallet->FindCoinEntry(*coin), wallet->FindCoinEntry(*coin->parent)) << coin->code;
            EXPECT_NE(wallet->FindCoinEntry(*coin), nullptr) << coin->code;
        }
    }
    // The accounts follow the table: XMR on the "main" Monero observer, then one per BTC-like
    // coin before the Ethereum-chain ones, each on its network's observer; the observers take
    // their places among the services.
    const auto& accounts = wallet->GetAccounts();
    ASSERT_GE(accounts.size(), 3u);
    EXPECT_NE(dynamic_cast<velkor::core::accounts::MoneroAccount*>(accounts[0]), nullptr);
    EXPECT_EQ(accounts[0]->GetNetworkObserver(),
              static_cast<velkor::core::network::ICoinNetworkObserver*>(wallet->GetMoneroObserver()));
    EXPECT_NE(dynamic_cast<velkor::core::accounts::BitcoinAccount*>(accounts[1]), nullptr);
    EXPECT_NE(dynamic_cast<velkor::core::accounts::OrvelleAccount*>(accounts[2]), nullptr);
    EXPECT_EQ(accounts[1]->GetNetworkObserver(), wallet->GetBitcoinObserver());
    EXPECT_EQ(accounts[2]->GetNetworkObserver(), wallet->GetOrvelleObserver());
    EXPECT_EQ(wallet->FindAccount(accounts[2]->GetCoin()->coin_uid), accounts[2]);
    EXPECT_EQ(wallet->GetServices().Get(WalletServices::Slot::MoneroMain), wallet->GetMoneroObserver());
    EXPECT_EQ(wallet->GetServices().Get(WalletServices::Slot::MoneroSwaps), wallet->GetMoneroSwapsObserver());
    EXPECT_FALSE(accounts[0]->IsTestnet());
    // Without heights in the configuration the main network's wallets scan from its defaults.
    const auto* monero = dynamic_cast<velkor::core::accounts::MoneroAccount*>(accounts[0]);
    EXPECT_EQ(monero->GetRestoreHeight(), 3109737u);
    EXPECT_EQ(monero->GetSwapRestoreHeight(), 2000000u);
    EXPECT_EQ(wallet->GetServices().Get(WalletServices::Slot::BitcoinObserver), wallet->GetBitcoinObserver());
    EXPECT_EQ(wallet->GetServices().Get(WalletServices::Slot::OrvelleObserver), wallet->GetOrvelleObserver());
    // The client UUID is the document's, in braces, and stays the same.
    const QString uuid = wallet->GetClientUuid();
    EXPECT_TRUE(uuid.startsWith('{') && uuid.endsWith('}'));
    EXPECT_FALSE(QUuid::fromString(uuid).isNull());
    EXPECT_EQ(wallet->GetClientUuid(), uuid);
    EXPECT_EQ(wallet->GetDatabase()->FileExists(), false);
}

// The accounts and the swap engine hold the Wallet by its pointer and reach it through its context.
TEST(Wallet, ThePointerOfAWalletLeadsToItsContext) {
    using velkor::core::wallet::IWalletContext;
    EXPECT_EQ(IWalletContext::Of(static_cast<Wallet*>(nullptr)), nullptr);
    OpenedWallet opened;
    GivenConfig config(NetConfig("mainnet"));
    auto wallet = opened.Make(config);
    const Wallet* constWallet = wallet.get();
    EXPECT_EQ(IWalletContext::Of(wallet.get()), static_cast<IWalletContext*>(wallet.get()));
    EXPECT_EQ(IWalletContext::Of(constWallet), static_cast<const IWalletContext*>(constWallet));
    EXPECT_EQ(IWalletContext::Of(wallet.get())->GetConfigurator(), &config);
}

TEST(Wallet, ConfigurationWithoutANetworkTypeMeansTheTestNetworkAndNoRelayServices) {
    OpenedWallet opened;
    GivenConfig config({{"common", {{"log-level", 3}}}}, {{"common", {{"version", 3}}}});
    auto wallet = opened.Make(config);
    EXPECT_TRUE(wallet->IsTestnet());
    EXPECT_TRUE(wallet->GetBlockchainSettings().is_null());  // never read without a network
    // The key holders are those of the test network's coins.
    const auto& testCoins = wallet->GetCoins()->testnet_coins;
    ASSERT_FALSE(wallet->GetCoinEntries().empty());
    for (const auto& entry : wallet->GetCoinEntries()) {
        EXPECT_NE(std::find(testCoins.begin(), testCoins.end(), std::get<2>(*entry)), testCoins.end());
    }
    EXPECT_EQ(wallet->GetOrderService(), nullptr);
    // No Ethereum-chain network to connect to, so no account on one; the BTC-like accounts are
    // built on their observers, which find no server in such a configuration.
    EXPECT_EQ(wallet->GetAccounts().size(), 2u);
    for (auto* account : wallet->GetAccounts()) {
        EXPECT_NE(dynamic_cast<velkor::core::accounts::BitcoinAccount*>(account), nullptr);
    }
    EXPECT_TRUE(wallet->GetBitcoinObserver()->GetNodeAddresses().empty());
}

TEST(Wallet, EthereumAndTokenAccountsShareTheObserverOfTheirNetwork) {
    OpenedWallet opened;
    nlohmann::json document = NetConfig("testnet");
    document["testnet"]["servers"]["ethereum-sepolia"] = {
        {"nodes", {"https://node.invalid:8545"}}, {"block-explorer", {{"be-api-url", "https://api.invalid"}}}};
    GivenConfig config(document);
    auto wallet = opened.Make(config);
    std::vector<std::string> codes;
    velkor::core::network::ICoinNetworkObserver* shared = nullptr;
    for (velkor::core::accounts::IAccount* account : wallet->GetAccounts()) {
        const auto& coin = *account->GetCoin();
        if (coin.coin_type != velkor::core::coins::CoinType::Ethereum) {
            continue;
        }
        codes.push_back(coin.code);
        const bool token = coin.token_type == velkor::core::coins::TokenType::Token;
        EXPECT_EQ(dynamic_cast<velkor::core::accounts::EthereumErc20Account*>(account) != nullptr, token) << coin.code;
        ASSERT_NE(account->GetNetworkObserver(), nullptr);
        shared = shared ? shared : account->GetNetworkObserver();
        EXPECT_EQ(account->GetNetworkObserver(), shared) << coin.code;
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"ETH", "USDT", "USDC", "DAI"}));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetServerSettings().nodes, std::vector<QUrl>{QUrl("https://node.invalid:8545")});
    EXPECT_EQ(shared->GetServerSettings().explorer_api_url, QUrl("https://api.invalid"));
    EXPECT_EQ(dynamic_cast<velkor::common::IService*>(shared)->ServiceName(), "ethereum-observer::ethereum-sepolia");
}

TEST(Wallet, NewTradesAreAnnouncedAndHandedToTheSwapProcessor) {
    OpenedWallet opened;
    GivenConfig config(NetConfig("mainnet"));
    auto wallet = opened.Make(config);
    QSignalSpy notices(wallet.get(), &Wallet::WalletNotification);
    auto* processor = dynamic_cast<velkor::core::swaps::coinswap::SwapProcessor*>(wallet->GetSwapProcessor());
    ASSERT_NE(processor, nullptr);
    processor->Start();

    wallet->OnNewTrade(nullptr);
    EXPECT_EQ(notices.count(), 0);

    // The notice names what is traded, not the swap's id, in the user's terms: whole amounts
    // without trailing zeros, ether's smallest unit in full.
    auto trade = std::make_shared<velkor::core::trades::Trade>(
        "abc", velkor::core::orders::OrderAsset("uid-XMR", "XMR", 2.5, 2.5, 0.5),
        velkor::core::orders::OrderAsset("uid-ETH", "ETH", velkor::utils::ParseFloat100("0.000000000000000001"),
                                         velkor::utils::ParseFloat100("0.000000000000000001"), 0),
        nullptr, nullptr);
    wallet->OnNewTrade(trade);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(0).value<velkor::common::NotificationType>(),
              velkor::common::NotificationType(2));
    EXPECT_EQ(notices.at(0).at(1).toString(), "New swap XMR/ETH: 2.5 XMR for 0.000000000000000001 ETH");
    // The processor made the trade's swap (its coins are unknown, so it gets no machine and stays).
    const auto waitForSwaps = [&](size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (processor->GetSwapIds().size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        return processor->GetSwapIds();
    };
    EXPECT_EQ(waitForSwaps(1), std::vector<std::string>{"abc"});

    // A trade the order service agreed on takes the same way.
    ASSERT_NE(wallet->GetOrderService(), nullptr);
    Q_EMIT wallet->GetOrderService()->NewTrade(std::make_shared<velkor::core::trades::Trade>(
        "def", velkor::core::orders::OrderAsset(), velkor::core::orders::OrderAsset(), nullptr, nullptr));
    EXPECT_EQ(waitForSwaps(2), (std::vector<std::string>{"abc", "def"}));
    EXPECT_EQ(notices.count(), 2);

    wallet->OnNotification(velkor::common::Error, "relay down");
    EXPECT_EQ(notices.last().at(1).toString(), "relay down");
}

TEST(Wallet, TheSwapEngineTakesItsDurationsFromTheWalletsSettings) {
    using velkor::core::swaps::coinswap::SwapClock;
    using velkor::core::swaps::coinswap::SwapTimings;
    OpenedWallet opened;
    GivenConfig config(NetConfig("mainnet"),
                       {{"swap-timings", {{"resend-interval-ms", 250}, {"utc-check-timeout-ms", 90000}}}});
    auto wallet = opened.Make(config);
    const SwapTimings timings = SwapClock::GetTimings();
    SwapClock::SetTimings(SwapTimings());
    EXPECT_EQ(timings.resend_interval_ms, 250);
    EXPECT_EQ(timings.utc_check_timeout_ms, 90000);
    // What the settings leave out keeps the protocol's value.
    EXPECT_EQ(timings.message_lifetime_ms, 86400000);
    EXPECT_EQ(timings.start_timeout_ms, 86400000);
    EXPECT_EQ(timings.worker_step_ms, SwapTimings().worker_step_ms);
}

TEST(Wallet, AWalletWithoutTheRelayHasNoSwapProcessor) {
    OpenedWallet opened;
    GivenConfig bare(nlohmann::json{{"common", {{"log-level", 3}}}});
    auto wallet = opened.Make(bare);
    EXPECT_EQ(wallet->GetSwapProcessor(), nullptr);
}

TEST(Wallet, DestructionStopsTheServicesAfterTheirWorkAndWaitsForThePool) {
    OpenedWallet opened;
    GivenConfig config(NetConfig("mainnet"));
    Journal journal;
    JournalSwapProcessor swaps("swaps", journal);
    std::atomic<bool> taskDone{false};
    {
        auto wallet = opened.Make(config);
        wallet->GetServices().SetRelay([&] { journal.Add("waku start"); }, [&] { journal.Add("waku stop"); });
        wallet->GetServices().SetSwapProcessor(&swaps);
        wallet->StartServices();
        // The swap processor starts on the relay's start thread once the relay runs.
        wallet->GetServices().WaitForRelayStart();
        wallet->GetThreadPool().submit([&] {
            std::this_thread::sleep_for(100ms);
            taskDone = true;
        });
    }
    EXPECT_TRUE(taskDone);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"waku start", "swaps start", "swaps stop", "waku stop",
                                                 "swaps stop", "waku stop"}));
}

TEST(Wallet, ThePriceIndexGetsTheWalletsPairsAndEndpointsStartsLastAndStopsWithIt) {
    using velkor::core::indexservice::IndexService;
    OpenedWallet opened;
    nlohmann::json document = NetConfig("mainnet");
    document["market-data"] = {{"exchanges", {{"Kraken", "https://127.0.0.1:9"}, {"Okx", 42}}}};
    GivenConfig config(document);
    IndexService* index = IndexService::Instance();
    Journal journal;
    JournalSwapProcessor swaps("swaps", journal);
    {
        auto wallet = opened.Make(config);
        ASSERT_TRUE(index->GetPairTable().count(velkor::core::indexservice::CoinsPair::XMRBTC));
        std::map<std::string, std::string> urls;
        for (const auto& provider : index->GetProviders()) {
            urls[provider->GetName()] = provider->GetBaseUrl();
        }
        EXPECT_EQ(urls["Kraken"], "https://127.0.0.1:9");
        EXPECT_EQ(urls["Okx"], velkor::core::indexservice::OkxProvider::kBaseUrl);  // not text: built-in
        wallet->GetServices().SetSwapProcessor(&swaps);
        wallet->StartServices();
        // The swap processor starts on the relay's start thread once the relay runs.
        wallet->GetServices().WaitForRelayStart();
        EXPECT_TRUE(index->IsRunning());
    }
    EXPECT_FALSE(index->IsRunning());
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"swaps start", "swaps stop", "swaps stop"}));

    // Without a network type the wallet builds no price-index hook.
    GivenConfig bare(nlohmann::json{{"common", {{"log-level", 3}}}});
    auto wallet = opened.Make(bare);
    wallet->StartServices();
    EXPECT_FALSE(index->IsRunning());
}

TEST(Wallet, TheRelayKeepsItsIdentityInTheWalletFolderAndItsStatusReachesTheInterface) {
    OpenedWallet opened;
    GivenConfig config(NetConfig("mainnet"));
    std::string address;
    {
        auto wallet = opened.Make(config);
        IP2PGateway* relay = wallet->GetP2PGateway();
        ASSERT_NE(relay, nullptr);
        address = relay->GetAddress();
        EXPECT_EQ(address.size(), 130u);
        const QString folder = velkor::config::VelkorConfigurator::GetWalletFolderPath(opened.id.text);
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath("session.bin")));
        EXPECT_EQ(wallet->GetP2PNetworkStatus(), P2PNetworkStatus::Initial);

        // The relay reports on its own threads; the interface reads the stored status on the signal.
        QSignalSpy changed(wallet.get(), &Wallet::P2pConnectionStatusChanged);
        std::thread relayThread([&] { wallet->NetworkStatusChanged(P2PNetworkStatus::Connected); });
        relayThread.join();
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(wallet->GetP2PNetworkStatus(), P2PNetworkStatus::Connected);
    }
    // The next opening is the same relay identity.
    auto wallet = opened.Make(config);
    EXPECT_EQ(wallet->GetP2PGateway()->GetAddress(), address);
}
