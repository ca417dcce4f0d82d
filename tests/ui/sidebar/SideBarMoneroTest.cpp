// The side bar over a Wallet whose XMR account runs against a regtest monerod of 100 blocks and the
// monero-wallet-rpc the Wallet starts: the entry shows the mined coins. Measures the time from
// starting the observer to the balance shown, and the longest stall of the GUI thread meanwhile.

#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "chains/LocalPort.h"
#include "chains/MoneroChain.h"
#include "core/accounts/MoneroAccount.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "ui/common/MoneroTestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/sidebar/CurWalletWidget.h"
#include "ui/sidebar/SideBar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

using velkor::test::WaitUntil;

// The bar is built, and asks the account for its address, before the wallet is open, as at every
// start of the program: the start logs no failed address update and the address comes with the
// opening.
TEST(SideBarMonero, ShowsTheRegtestBalanceOfTheXmrAccountWithoutStallingTheGuiThread) {
    QTemporaryDir logs;
    velkor::LogLimits limits;
    limits.repeat_window = std::chrono::milliseconds(0);
    velkor::SetupLogging(4, logs.path().toStdString(), limits);
    // The wallet's coins at the start of the chain, unlocked after 60 blocks. Every block costs the
    // daemon its proof of work; a longer chain only lengthens the wallet-rpc's own scan, which runs
    // in its process whatever the GUI thread does.
    velkor::test::MoneroChain chain(velkor::test::AbandonArtStart());

    velkor::test::MoneroTestWallet opened(chain);
    velkor::core::wallet::Wallet* wallet = &opened.GetWallet();
    velkor::core::accounts::MoneroAccount* account = opened.Account();
    ASSERT_NE(account, nullptr);
    velkor::core::accounts::MoneroAccount::Timings timings;
    timings.balance_period_ms = 1000;
    account->SetTimings(timings);

    QWidget window;
    window.resize(1280, 720);
    Informer::Instance().Attach(&window);
    SideBar bar(wallet, &window);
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
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto address = account->GetCurrentAddress();
            return address && !address->empty() &&
                   entry->findChild<QPushButton*>("deposit_address_push_button")->toolTip().toStdString() == *address;
        },
        30000));
    velkor::test::GrabForReview(bar, "sidebar_regtest_xmr_balance");
    velkor::ResetLogging();
    QFile file(QDir(logs.path()).filePath(velkor::log::ChannelFileName(velkor::log::Accounts)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(written.contains("key data")) << written.toStdString();
}

using velkor::core::monero::MoneroObserver;

// Shows the wallet's notifications as the program does (a warning, an error for a refusal) and
// keeps their texts.
void ShowNotifications(velkor::core::wallet::Wallet& wallet, QStringList& told) {
    QObject::connect(&wallet, &velkor::core::wallet::Wallet::WalletNotification,
                     [&told](velkor::common::NotificationType type, const QString& text) {
                         told << text;
                         Informer::Post(type == velkor::common::NotificationType::Error ? 4 : 3, text);
                     });
}

// Banners last five seconds: a grab waits for them to be on screen and is taken at once.
bool BannersShown(QWidget& window, int count) {
    int shown = 0;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        shown += QLatin1String(child->metaObject()->className()) == QLatin1String("NotificationWidget") &&
                 child->isVisible();
    }
    return shown >= count;
}

bool Online(velkor::test::MoneroTestWallet& opened) {
    return opened.Account()->GetConnectionState().value_or(false) && opened.Account()->GetCurrentAddress() &&
           !opened.Account()->GetCurrentAddress()->empty();
}

bool SwapsProcessUp(velkor::core::wallet::Wallet& wallet) {
    return wallet.GetMoneroSwapsObserver()->GetConnectionState() ==
           velkor::core::network::INetworkService::ConnectionState::Connected;
}

// Two copies of the program on one machine, each with its own wallet (its own folder in the same
// data folder) and the same config.json, start at once: the second copy's start ends none of the
// first one's wallet processes, each copy's processes listen on ports of their own, and both show
// their XMR online. The user of a copy that found a configured port taken is told which setting
// to change.
TEST(SideBarMonero, TwoCopiesWithTheSamePortsBothGetXmrOnlineAndAreToldWhichSettingToChange) {
    velkor::test::MoneroChain chain;
    const nlohmann::json entry = {{"rpc-server",
                                   {{"rpc-bind-port-main", velkor::test::UnusedLocalPort()},
                                    {"rpc-bind-port-swaps", velkor::test::UnusedLocalPort()}}}};
    velkor::test::MoneroTestWallet first(chain, entry);
    std::vector<std::string> zoo(23, "zoo");
    zoo.push_back("vote");
    velkor::test::MoneroTestWallet second(chain, entry, zoo);

    QWidget window;
    window.resize(1280, 720);
    Informer::Instance().Attach(&window);
    SideBar bar(&second.GetWallet(), &window);
    bar.resize(360, 720);
    window.show();
    QStringList told;
    ShowNotifications(first.GetWallet(), told);
    ShowNotifications(second.GetWallet(), told);

    first.GetWallet().StartServices();
    second.GetWallet().StartServices();
    // Both swaps' processes run too, as while a swap of each copy uses them.
    first.GetWallet().GetMoneroSwapsObserver()->HoldRpcServer();
    second.GetWallet().GetMoneroSwapsObserver()->HoldRpcServer();
    // The copy that found a port taken says so at once, while its XMR comes online on another.
    ASSERT_TRUE(WaitUntil([&] { return told.join(' ').contains("rpc-bind-port-main") &&
                                       told.join(' ').contains("rpc-bind-port-swaps"); }, 120000))
        << told.join('\n').toStdString();
    ASSERT_TRUE(WaitUntil([&] { return BannersShown(window, 2); }, 3000));
    velkor::test::GrabForReview(window, "two_copies_port_taken_notice");
    ASSERT_TRUE(WaitUntil([&] { return Online(first) && Online(second); }, 300000)) << told.join('\n').toStdString();
    ASSERT_TRUE(WaitUntil([&] { return SwapsProcessUp(first.GetWallet()) && SwapsProcessUp(second.GetWallet()); },
                          120000));
    // Each account reads its own wallet, not the other copy's.
    EXPECT_NE(*first.Account()->GetCurrentAddress(), *second.Account()->GetCurrentAddress());
    std::vector<uint64_t> ports;
    for (velkor::test::MoneroTestWallet* opened : {&first, &second}) {
        ports.push_back(opened->GetWallet().GetMoneroObserver()->GetRpcServer()->BindPort());
        ports.push_back(opened->GetWallet().GetMoneroSwapsObserver()->GetRpcServer()->BindPort());
    }
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(std::unique(ports.begin(), ports.end()), ports.end());

    CurWalletWidget* xmr = nullptr;
    for (CurWalletWidget* candidate : bar.GetEntries()) {
        xmr = candidate->GetAccount() == second.Account() ? candidate : xmr;
    }
    ASSERT_NE(xmr, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !xmr->findChild<QLabel*>("connectionStateLabel")->isVisible(); }, 30000));
    velkor::test::GrabForReview(window, "two_copies_second_copy_xmr_online");
    Informer::Instance().Clear();
}

// A hand-edited config.json that gives both wallet processes one port is refused with a message
// the user sees: the account's process keeps the port, the swaps' one takes a free one, and both
// run.
TEST(SideBarMonero, EqualWalletPortsInTheConfigurationAreRefusedWithAMessageTheUserSees) {
    velkor::test::MoneroChain chain;
    const uint16_t port = velkor::test::UnusedLocalPort();
    velkor::test::MoneroTestWallet opened(chain, {{"rpc-server", {{"rpc-bind-port-main", port}, {"rpc-bind-port-swaps", port}}}});
    QWidget window;
    window.resize(1280, 720);
    Informer::Instance().Attach(&window);
    window.show();
    QStringList told;
    ShowNotifications(opened.GetWallet(), told);

    opened.GetWallet().StartServices();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains(QString::number(port)) && told.front().contains("rpc-bind-port-swaps"))
        << told.front().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return BannersShown(window, 1); }, 3000));
    velkor::test::GrabForReview(window, "equal_wallet_ports_refused");
    opened.GetWallet().GetMoneroSwapsObserver()->HoldRpcServer();
    ASSERT_TRUE(WaitUntil([&] { return Online(opened) && SwapsProcessUp(opened.GetWallet()); }, 300000));
    EXPECT_EQ(opened.GetWallet().GetMoneroObserver()->GetRpcServer()->BindPort(), port);
    EXPECT_NE(opened.GetWallet().GetMoneroSwapsObserver()->GetRpcServer()->BindPort(), port);
    // No second message: the swaps' process was given no port to find taken.
    EXPECT_EQ(told.size(), 1);
    Informer::Instance().Clear();
}

}  // namespace
