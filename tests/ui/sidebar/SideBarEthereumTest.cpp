// The side bar over real ETH and token accounts connected to geth in dev mode.

#include "AccountWalletFixture.h"

#include "app/utils/FileSystem.h"
#include "app/utils/WalletRunState.h"
#include "app/wallet/Wallet.h"
#include "chains/EthRpcForwarder.h"
#include "chains/EthereumChain.h"
#include "common/FastWalletKey.h"
#include "common/NoNetworkConfig.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumErc20Account.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/sidebar/CurWalletWidget.h"
#include "ui/send/SendDialogDriver.h"
#include "ui/sidebar/SideBar.h"

#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace velkor::core;
using velkor::test::WaitUntil;

namespace {

// Runs during static initialisation, before gtest starts a test body, so the fast key setting is
// in place before the first wallet is made. The comma operator throws away the call's result and
// gives the constant its value true.
[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

// Gives the first testnet coin whose code matches exactly, or null when the table has none.
coins::CoinPtr TestnetCoin(const wallet::Wallet& wallet, const std::string& code) {
    for (const coins::CoinPtr& coin : wallet.GetCoins()->testnet_coins) {
        if (coin->code == code) {
            return coin;
        }
    }
    return nullptr;
}

}  // namespace

// Builds the Wallet by hand instead of through the fixture, so that the ETH and token accounts can
// share one observer aimed at the local node. Real payments are then made on that chain and the
// test waits for the labels to show them.
TEST(SideBarEthereum, ShowsTheEthAndTokenBalancesOfTheDevNode) {
    velkor::test::EthereumChain chain;
    const auto funders = chain.Accounts();
    const QString token = chain.DeployToken(funders[0], 1000000000);

    // A random wallet id on each run, used again below for the HD wallet, the observer and the
    // Wallet, which must all agree on it. The database is created from these settings before the
    // HD wallet is built on them.
    database::DatabaseSettings settings;
    settings.SetDirectory(velkor::filesystem::GetAppDataPath() + "/sidebar");
    settings.name = "quorvex-testnet.db";
    settings.wallet_id = WalletId(QUuid::createUuid());
    settings.SetClientUuid(QUuid::createUuid());
    ASSERT_TRUE(database::sql::MakeVelkorDatabase(settings)->CreateOrUpdate({}));
    hdwallet::HDWallet hdWallet(settings.wallet_id, settings);
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    ASSERT_TRUE(hdWallet.Init(words, true));
    hdwallet::HDWalletWrapper wrapper(&hdWallet, false);
    velkor::test::NoNetworkConfig config;
    // Made before the Wallet, so that it outlives the accounts the Wallet owns.
    QNetworkAccessManager manager;
    velkor::config::ServerSettings servers;
    servers.nodes = {QUrl(chain.RpcUrl())};
    servers.explorer_api_url = QUrl(chain.ExplorerUrl());
    ethereum::EthereumObserver observer(settings.wallet_id.text, settings, servers, &manager,
                                        QStringLiteral("ethereum-sepolia"));
    // Declared after the observer, the key wrapper and the configuration it points at, and held by
    // pointer so that it can be ended explicitly while those still exist.
    auto wallet = std::make_unique<wallet::Wallet>(settings.wallet_id, settings, nullptr, &wrapper, &config);
    velkor::utils::WalletRunState::SetActive(settings.wallet_id.text, true);

    // The token coin of the table, pointed at the token deployed on this chain.
    auto tokenCoin = std::make_shared<coins::Coin>(*TestnetCoin(*wallet, "USDC"));
    // Only the copy gets the deployed contract's address; the coin in the Wallet's own table stays
    // as it was.
    tokenCoin->contract_address = token.toStdString();
    const auto ethCoin = TestnetCoin(*wallet, "ETH");
    // Both accounts take the ETH entry's key wrapper, so they share one address: the tokens sent
    // below to the ETH account's address are the ones the token entry shows.
    auto* wrapperOfEth = std::get<0>(*wallet->FindCoinEntry(*ethCoin)).get();
    auto* eth = new accounts::EthereumAccount(wallet.get(), wrapperOfEth, ethCoin, &observer, &wallet->GetThreadPool());
    auto* usdc =
        new accounts::EthereumErc20Account(wallet.get(), wrapperOfEth, tokenCoin, &observer, &wallet->GetThreadPool());
    // The order matters: ETH first, then the token, and both before the bar is built, because the
    // entries are picked by position below.
    wallet->AddAccount(eth);
    wallet->AddAccount(usdc);

    SideBar bar(wallet.get());
    bar.resize(360, 720);
    bar.show();
    // The Wallet's own BTC-like accounts come first; the two added here follow them.
    ASSERT_EQ(bar.GetEntries().size(), wallet->GetAccounts().size());
    // With six entries, for example, first is 4: the ETH entry is at 4 and the token entry at 5.
    const size_t first = bar.GetEntries().size() - 2;
    ASSERT_EQ(bar.GetEntries().at(first)->GetAccount(), eth);
    // The accounts follow the observer: address first, then their balances.
    observer.Start();
    ASSERT_TRUE(WaitUntil([&] { return eth->GetCurrentAddress().has_value(); }, 20000));
    const QString own = QString::fromStdString(*eth->GetCurrentAddress());
    // The amount is in wei: 1250000000000000000 / 10^18 = 1.25 ETH. The receipt is awaited so that
    // the payment is in a block before a balance is asked for.
    chain.WaitForReceipt(chain.Send(funders[0], own, "1250000000000000000"));
    // The amount is in the token's smallest units; with six decimals 42500000 is 42.5.
    chain.TransferTokens(funders[0], token, own, 42500000);
    eth->UpdateBalance();
    usdc->UpdateBalance();
    const auto value = [&](int i) {
        return bar.GetEntries().at(first + static_cast<size_t>(i))->findChild<QLabel*>("labelBalance")->text();
    };
    // One condition covers both labels, since the two updates may finish in either order.
    ASSERT_TRUE(WaitUntil([&] { return value(0) == "1.25" && value(1) == "42.5"; }, 20000))
        << value(0).toStdString() << " " << value(1).toStdString();
    EXPECT_EQ(bar.GetEntries().at(first + 1)->findChild<QLabel*>("labelBalance")->toolTip(), "42.5");

    // A picture for a person to look at, when asked for.
    const QString folder = qEnvironmentVariable("VELKOR_SCREENSHOT_DIR");
    // Without the variable the folder is empty and no picture is written.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(bar.grab().save(folder + "/sidebar-ethereum.png"));
    }
    velkor::utils::WalletRunState::SetActive(settings.wallet_id.text, false);
    // Ends the Wallet and its accounts while the observer and network manager they use are still
    // alive.
    wallet.reset();
}

// A main network wallet whose configured Ethereum node serves Sepolia: the node is asked which
// chain it serves and nothing else, however long the account runs and whatever it asks for; the
// ETH entry and the send dialog say the account is offline and name both networks.
TEST(SideBarEthereum, AnAccountWhoseNodeServesAnotherChainIsOfflineNamesBothChainsAndSendsItNothing) {
    velkor::test::EthereumChain chain(11155111, 1);
    // Stands between the wallet and the chain and records the name of each RPC method passed to
    // it. The explorer address below leads straight to the chain, so explorer requests do not
    // appear in that record.
    velkor::test::EthRpcForwarder node(chain.RpcUrl());
    std::vector<std::string> phrase(23, "abandon");
    phrase.push_back("art");
    QNetworkAccessManager network;
    velkor::test::AccountWallet opened(
        phrase,
        nlohmann::json{{"common", {{"net-type", "mainnet"}}},
                       {"mainnet",
                        {{"servers",
                          {{"ethereum",
                            {{"nodes", {node.Url().toStdString()}},
                             {"block-explorer",
                              {{"be-api-url", chain.ExplorerUrl().toStdString()}, {"api-key", "test-key"}}}}}}}}}},
        nlohmann::json::object(), &network);
    accounts::IAccount* eth = nullptr;
    for (accounts::IAccount* account : opened.GetWallet().GetAccounts()) {
        if (account->GetCoin()->code == "ETH") {
            eth = account;
        }
    }
    ASSERT_NE(eth, nullptr);
    QWidget window;
    window.resize(1280, 720);
    SideBar bar(&opened.GetWallet(), &window);
    bar.resize(360, 720);
    window.show();
    CurWalletWidget* entry = nullptr;
    for (CurWalletWidget* candidate : bar.GetEntries()) {
        if (candidate->GetAccount() == eth) {
            entry = candidate;
        }
    }
    ASSERT_NE(entry, nullptr);
    auto* mark = entry->findChild<QLabel*>("connectionStateLabel");
    ASSERT_NE(mark, nullptr);

    ethereum::EthereumObserver* observer = opened.GetWallet().FindEthereumObserver(*eth->GetCoin());
    ASSERT_NE(observer, nullptr);
    // Set before Start, so that the observer begins with these timings.
    observer->SetTimings(1000, 2000);
    observer->Start();
    // Asked while the node has not yet said its chain: it never reaches that node.
    auto balance = eth->UpdateBalance();
    ASSERT_TRUE(WaitUntil([&] { return observer->GetNetworkMismatch().has_value(); }, 30000));
    // The network the wallet is configured for comes first, the one the node reported second.
    const network::NetworkMismatch expected{"Ethereum (chain id 1)", "Ethereum Sepolia (chain id 11155111)"};
    EXPECT_EQ(*observer->GetNetworkMismatch(), expected);
    ASSERT_TRUE(WaitUntil([&] { return mark->isVisible(); }, 30000));
    EXPECT_EQ(mark->text(), "offline: other network");
    EXPECT_TRUE(mark->toolTip().startsWith("Its server is on Ethereum Sepolia (chain id 11155111), not on Ethereum "
                                           "(chain id 1): nothing is read from that server or sent to it."))
        << mark->toolTip().toStdString();
    // Compared with an explicit false: an empty optional, meaning no state yet, would not pass.
    EXPECT_EQ(eth->GetConnectionState(), std::optional<bool>(false));
    velkor::test::GrabForReview(bar, "sidebar_eth_other_network");

    velkor::test::SendDialogDriver driver;
    driver.Open(eth, &window);
    EXPECT_TRUE(WaitUntil(
        [&] { return driver.Label("amount_state_label")->text().startsWith("This account is offline. Its server is on "); },
        10000))
        << driver.Label("amount_state_label")->text().toStdString();
    EXPECT_TRUE(driver.Label("amount_state_label")->text().contains("not on Ethereum (chain id 1)"));
    EXPECT_FALSE(driver.Button("amount_continue_push_button")->isEnabled());
    driver.Grab("send_eth_other_network");
    driver.Close();

    // The balance asked for ends without an answer, as from a node that is away.
    EXPECT_TRUE(WaitUntil([&] { return balance.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    // The wait above polls with a zero timeout, which keeps the GUI thread running; get() then
    // rethrows the exception stored in the future.
    EXPECT_THROW(balance.get(), std::exception);
    // Read only now, so the list also covers the balance request and the time the send dialog was
    // open.
    const std::vector<QString> methods = node.Methods();
    // Without this check an empty list would pass the loop below with nothing tested.
    EXPECT_FALSE(methods.empty());
    for (const QString& method : methods) {
        EXPECT_EQ(method, "eth_chainId");
    }
    observer->Stop();
}
