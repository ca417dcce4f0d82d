// The side bar over a Wallet whose XMR account runs against a regtest monerod of 100 blocks and the
// monero-wallet-rpc the Wallet starts: the entry shows the mined coins. Measures the time from
// starting the observer to the balance shown, and the longest stall of the GUI thread meanwhile.

#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "chains/MoneroChain.h"
#include "core/accounts/MoneroAccount.h"
#include "core/monero/MoneroObserver.h"
#include "ui/common/MoneroTestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/sidebar/CurWalletWidget.h"
#include "ui/sidebar/SideBar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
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

}  // namespace
