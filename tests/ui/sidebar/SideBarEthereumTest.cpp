// The side bar over real ETH and token accounts connected to geth in dev mode.

#include "app/utils/FileSystem.h"
#include "app/utils/WalletRunState.h"
#include "app/wallet/Wallet.h"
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
#include "ui/sidebar/SideBar.h"

#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace velkor::core;
using velkor::test::WaitUntil;

namespace {

[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

coins::CoinPtr TestnetCoin(const wallet::Wallet& wallet, const std::string& code) {
    for (const coins::CoinPtr& coin : wallet.GetCoins()->testnet_coins) {
        if (coin->code == code) {
            return coin;
        }
    }
    return nullptr;
}

}  // namespace

TEST(SideBarEthereum, ShowsTheEthAndTokenBalancesOfTheDevNode) {
    velkor::test::EthereumChain chain;
    const auto funders = chain.Accounts();
    const QString token = chain.DeployToken(funders[0], 1000000000);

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
    auto wallet = std::make_unique<wallet::Wallet>(settings.wallet_id, settings, nullptr, &wrapper, &config);
    velkor::utils::WalletRunState::SetActive(settings.wallet_id.text, true);

    // The token coin of the table, pointed at the token deployed on this chain.
    auto tokenCoin = std::make_shared<coins::Coin>(*TestnetCoin(*wallet, "USDC"));
    tokenCoin->contract_address = token.toStdString();
    const auto ethCoin = TestnetCoin(*wallet, "ETH");
    auto* wrapperOfEth = std::get<0>(*wallet->FindCoinEntry(*ethCoin)).get();
    auto* eth = new accounts::EthereumAccount(wallet.get(), wrapperOfEth, ethCoin, &observer, &wallet->GetThreadPool());
    auto* usdc =
        new accounts::EthereumErc20Account(wallet.get(), wrapperOfEth, tokenCoin, &observer, &wallet->GetThreadPool());
    wallet->AddAccount(eth);
    wallet->AddAccount(usdc);

    SideBar bar(wallet.get());
    bar.resize(360, 720);
    bar.show();
    // The Wallet's own BTC-like accounts come first; the two added here follow them.
    ASSERT_EQ(bar.GetEntries().size(), wallet->GetAccounts().size());
    const size_t first = bar.GetEntries().size() - 2;
    ASSERT_EQ(bar.GetEntries().at(first)->GetAccount(), eth);
    // The accounts follow the observer: address first, then their balances.
    observer.Start();
    ASSERT_TRUE(WaitUntil([&] { return eth->GetCurrentAddress().has_value(); }, 20000));
    const QString own = QString::fromStdString(*eth->GetCurrentAddress());
    chain.WaitForReceipt(chain.Send(funders[0], own, "1250000000000000000"));
    chain.TransferTokens(funders[0], token, own, 42500000);
    eth->UpdateBalance();
    usdc->UpdateBalance();
    const auto value = [&](int i) {
        return bar.GetEntries().at(first + static_cast<size_t>(i))->findChild<QLabel*>("labelBalance")->text();
    };
    ASSERT_TRUE(WaitUntil([&] { return value(0) == "1.25" && value(1) == "42.5"; }, 20000))
        << value(0).toStdString() << " " << value(1).toStdString();
    EXPECT_EQ(bar.GetEntries().at(first + 1)->findChild<QLabel*>("labelBalance")->toolTip(), "42.5");

    // A picture for a person to look at, when asked for.
    const QString folder = qEnvironmentVariable("VELKOR_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(bar.grab().save(folder + "/sidebar-ethereum.png"));
    }
    velkor::utils::WalletRunState::SetActive(settings.wallet_id.text, false);
    wallet.reset();
}
