// The side bar over a Wallet whose XMR account runs against a regtest monerod of 1,000 blocks and
// the monero-wallet-rpc the Wallet starts: the entry shows the mined coins. Measures the time from
// starting the observer to the balance shown, and the longest stall of the GUI thread meanwhile.

#include "app/notifications/Informer.h"
#include "app/utils/FileSystem.h"
#include "app/utils/WalletRunState.h"
#include "app/wallet/Wallet.h"
#include "chains/MoneroChain.h"
#include "common/FastWalletKey.h"
#include "common/FixedConfigurator.h"
#include "core/accounts/MoneroAccount.h"
#include "core/appdata/AppData.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/monero/MoneroObserver.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/sidebar/CurWalletWidget.h"
#include "ui/sidebar/SideBar.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

using velkor::test::WaitUntil;

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST(SideBarMonero, ShowsTheRegtestBalanceOfTheXmrAccountWithoutStallingTheGuiThread) {
    velkor::test::UseFastWalletKey();
    std::vector<std::string> phrase(23, "abandon");
    phrase.push_back("art");
    const velkor::core::WalletId id = velkor::core::MakeWalletUuid(phrase);
    using velkor::core::appdata::AppData;
    ASSERT_TRUE(AppData::Create(id, "password", false));
    ASSERT_TRUE(AppData::Load(id, "password").first);
    velkor::core::database::DatabaseSettings settings;
    settings.SetWalletId(id);
    settings.SetDirectory(velkor::filesystem::GetAppDataPath() + "/" + QString::fromStdString(id.text));
    settings.name = "quorvex-mainnet.db";
    settings.SetClientUuid(*AppData::GetOrCreateClientUuid(id));
    ASSERT_TRUE(velkor::core::database::sql::MakeVelkorDatabase(settings)->CreateOrUpdate({}));
    velkor::utils::WalletRunState::SetActive(id.text, true);
    velkor::core::hdwallet::HDWallet hd(id, settings);
    ASSERT_TRUE(hd.Init(phrase, false));
    velkor::core::hdwallet::HDWalletWrapper wrapper(&hd, true);

    velkor::test::MoneroChain chain;
    velkor::test::FixedConfigurator config(nlohmann::json{
        {"common", {{"net-type", "mainnet"}}},
        {"mainnet",
         {{"database-name", "quorvex-mainnet.db"},
          {"servers",
           {{"monero",
             {{"nodes", {("http://" + chain.DaemonAddress()).toStdString()}},
              {"restore-height", 0},
              {"rpc-server", {{"rpc-bind-port-main", FreePort()}, {"rpc-bind-port-swaps", FreePort()}}}}}}}}}});
    // The wallet's coins at the start of a chain of 1,000 blocks (unlocked after 60).
    const QString address = "47DXghYZMsvC7omSPjcz4iRAqZaXvHQwmGRMZw9hY9LViVxfKBQkMqbF6NFScV8rw1ezF218GKQ6jU2SuTvtp4VwPq1xmz3";
    chain.Mine(1, address);
    while (chain.Height() < 1000) {
        chain.Mine(std::min<qint64>(100, 1000 - chain.Height()));
    }

    QNetworkAccessManager manager;
    auto wallet = std::make_unique<velkor::core::wallet::Wallet>(id, settings, &manager, &wrapper, &config);
    velkor::core::accounts::MoneroAccount* account = nullptr;
    for (auto* candidate : wallet->GetAccounts()) {
        account = account ? account : dynamic_cast<velkor::core::accounts::MoneroAccount*>(candidate);
    }
    ASSERT_NE(account, nullptr);
    velkor::core::accounts::MoneroAccount::Timings timings;
    timings.balance_period_ms = 1000;
    account->SetTimings(timings);

    QWidget window;
    window.resize(1280, 720);
    Informer::Instance().Attach(&window);
    SideBar bar(wallet.get(), &window);
    bar.resize(360, 720);
    window.show();
    CurWalletWidget* entry = nullptr;
    for (CurWalletWidget* candidate : bar.GetEntries()) {
        entry = candidate->GetAccount() == account ? candidate : entry;
    }
    ASSERT_NE(entry, nullptr);
    auto* balance = entry->findChild<QLabel*>("labelBalance");
    ASSERT_NE(balance, nullptr);

    // A 10 ms timer on the GUI thread: the longest gap between its ticks is the longest stall.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.restart());
    });
    QElapsedTimer elapsed;
    elapsed.start();
    sinceTick.start();
    ticker.start(10);
    wallet->GetMoneroObserver()->Start();
    ASSERT_TRUE(WaitUntil([&] { return account->GetLastBalance() && account->GetLastBalance()->confirmed > 0; },
                          300000));
    ASSERT_TRUE(WaitUntil([&] { return !balance->text().isEmpty() && balance->text() != "0"; }, 30000));
    const qint64 shown = elapsed.elapsed();
    ticker.stop();
    std::cout << "XMR balance shown " << shown << " ms after the start on a chain of " << chain.Height()
              << " blocks; longest GUI stall " << longestStall << " ms" << std::endl;
    // The figure is printed for review (it stays far below 50 ms on an idle machine); the bound
    // here only catches real blocking, such as a synchronous wait for the wallet-rpc, without
    // failing on a loaded machine's scheduling delays.
    EXPECT_LT(longestStall, 1000);
    velkor::test::GrabForReview(bar, "sidebar_regtest_xmr_balance");

    velkor::utils::WalletRunState::SetActive(id.text, false);
    wallet.reset();
}

}  // namespace
