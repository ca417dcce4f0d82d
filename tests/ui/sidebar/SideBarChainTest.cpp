// The side bar over a Wallet whose Bitcoin account runs against the local regtest chain: the
// entry shows the balance the chain holds for the wallet and the deposit panel its address.

#include "AccountWalletFixture.h"

#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "chains/ElectrumChain.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "chains/TestKey.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/send/SendCoinsDialog.h"
#include "ui/sidebar/CurControlWidget.h"
#include "ui/sidebar/CurDepositeWidget.h"
#include "ui/sidebar/CurWalletWidget.h"
#include "ui/sidebar/SideBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace velkor::test::side_bar_chain_test {

namespace {

using velkor::test::WaitUntil;
using velkor::test::WhenModalRuns;

std::vector<std::string> AbandonPhrase() {
    std::vector<std::string> phrase(23, "abandon");
    phrase.push_back("art");
    return phrase;
}

// The wallet configuration with the chain's Electrum front as the Bitcoin server.
auto ServersOf(velkor::test::ElectrumChain& chain) {
    return velkor::test::ServersConfig("testnet", {{"bitcoin", {chain.ElectrumUrl().toString().toStdString()}}},
                                       chain.CaFile().toStdString());
}

CurWalletWidget* EntryOf(SideBar& bar, velkor::core::accounts::IAccount& account) {
    for (CurWalletWidget* candidate : bar.GetEntries()) {
        if (candidate->GetAccount() == &account) {
            return candidate;
        }
    }
    return nullptr;
}

// The written records of the accounts' channel since `logs` was set up, logging ended.
QString AccountsLog(const QTemporaryDir& logs) {
    velkor::ResetLogging();
    QFile file(QDir(logs.path()).filePath(velkor::log::ChannelFileName(velkor::log::Accounts)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The bar is built, and asks every account for its address, before the server has answered, as
// at every start of the program.
TEST(SideBarChain, ShowsTheRegtestBalanceAndTheDepositAddressOfTheBitcoinAccount) {
    QTemporaryDir logs;
    velkor::LogLimits limits;
    limits.repeat_window = std::chrono::milliseconds(0);
    velkor::SetupLogging(4, logs.path().toStdString(), limits);
    velkor::test::ElectrumChain chain(velkor::test::ElectrumChain::Kind::Bitcoin);
    velkor::test::AccountWallet opened(AbandonPhrase(), ServersOf(chain));
    auto& account = opened.Account(velkor::core::coins::CoinType::Bitcoin);
    QWidget window;
    window.resize(1280, 720);
    Informer::Instance().Attach(&window);
    window.installEventFilter(&Informer::Instance());
    SideBar bar(&opened.GetWallet(), &window);
    bar.resize(360, 720);
    window.show();
    opened.GetWallet().GetBitcoinObserver()->Start();
    std::optional<std::string> current;
    ASSERT_TRUE(WaitUntil([&] { return (current = account.GetCurrentAddress()).has_value(); }, 30000));
    const std::string address = *current;
    CurWalletWidget* entry = EntryOf(bar, account);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(WaitUntil(
        [&] { return entry->findChild<QPushButton*>("deposit_address_push_button")->toolTip().toStdString() == address; },
        10000));
    // A healthy start: the address asked for before the connection came with it, and nothing
    // failed on the way.
    const QString started = AccountsLog(logs);
    EXPECT_FALSE(started.contains("key data")) << started.toStdString();
    EXPECT_FALSE(started.contains("Address update failed")) << started.toStdString();
    chain.Fund(QString::fromStdString(address), 123'456'789, true);

    auto* balance = entry->findChild<QLabel*>("labelBalance");
    ASSERT_NE(balance, nullptr);
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The periodic update runs every 30 s; ask now and then so the test ends early.
            if (balance->text() != "1.23456" && sinceAsked.elapsed() > 3000) {
                account.UpdateBalance();
                sinceAsked.restart();
            }
            return balance->text() == "1.23456";
        },
        60000))
        << balance->text().toStdString();
    velkor::test::GrabForReview(bar, "sidebar_regtest_balance");

    // The deposit panel shows the account's current address (moved on after the payment).
    ASSERT_TRUE(WaitUntil([&] { return account.GetCurrentAddress().value_or(address) != address; }, 30000));
    auto* control = qobject_cast<CurControlWidget*>(entry->GetPanel());
    ASSERT_NE(control, nullptr);
    QPixmap code;
    WhenModalRuns(&bar, [&] {
        auto* panel = qobject_cast<CurDepositeWidget*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        code = panel->findChild<QLabel*>("qr")->pixmap();
        velkor::test::GrabForReview(*panel, "sidebar_regtest_deposit");
        QTest::keyClick(panel, Qt::Key_Escape);
    });
    control->findChild<QPushButton*>("qrcodeButton")->click();
    // An address of this account's own keys, not the one already paid.
    const std::string shown = velkor::test::DecodeQr(code);
    EXPECT_NE(shown, address);
    EXPECT_TRUE(dynamic_cast<velkor::core::accounts::BitcoinAccount&>(account).GetAddressScriptHash(shown)) << shown;
    const auto all = velkor::test::Await(account.GetAllAddresses());
    EXPECT_NE(std::find(all.begin(), all.end(), shown), all.end()) << shown;

    // With no block coming: another wallet's payment waits apart as pending, the balance stays.
    const auto askingUntil = [&](const std::function<bool()>& done) {
        return velkor::test::SpinAskingBalance(account, done);
    };
    auto* pending = entry->findChild<QLabel*>("pendingBalanceLabel");
    ASSERT_NE(pending, nullptr);
    EXPECT_FALSE(pending->isVisible());
    chain.Fund(QString::fromStdString(shown), 50'000'000, false);
    EXPECT_TRUE(askingUntil([&] { return pending->isVisible() && pending->text() == "pending: +0.5"; }))
        << pending->text().toStdString();
    EXPECT_EQ(balance->text(), "1.23456");
    velkor::test::GrabForReview(bar, "sidebar_regtest_pending");
    // A payment the wallet sends lowers the balance at once by its amount and fee.
    auto& bitcoin = dynamic_cast<velkor::core::accounts::BitcoinAccount&>(account);
    const QByteArray hash = velkor::test::TestKey::Random().PubKeyHash();
    velkor::core::accounts::BitcoinAccount::SendBuildParams send;
    send.address = velkor::core::bitcoin::chain::EncodeSegwitAddress(
        "tb", 0, velkor::core::bitcoin::chain::Bytes(hash.begin(), hash.end()));
    send.amount = 20'000'000;
    const auto built = velkor::test::Await(bitcoin.BuildTransactionForSend(send));
    ASSERT_FALSE(built.has_error) << built.error;
    (void)velkor::test::Await(bitcoin.SendTransaction(built.ToTransactionData()));
    const QString left = QString::number(123'456'789 - 20'000'000 - static_cast<qint64>(built.fee)).rightJustified(9, '0');
    const QString expected = left.left(left.size() - 8) + "." + left.mid(left.size() - 8, 5);
    EXPECT_TRUE(askingUntil([&] { return balance->text() == expected; })) << balance->text().toStdString() << " "
                                                                           << expected.toStdString();
    EXPECT_EQ(pending->text(), "pending: +0.5");
    velkor::test::GrabForReview(bar, "sidebar_regtest_sent");
    chain.Mine(1);
    EXPECT_TRUE(askingUntil([&] { return !pending->isVisible(); }));
    opened.GetWallet().GetBitcoinObserver()->Stop();
    Informer::Instance().Clear();
}

TEST(SideBarChain, AnAccountThatLosesItsServerIsMarkedOfflineAndTheReasonIsLoggedOnce) {
    QTemporaryDir logs;
    velkor::LogLimits limits;
    limits.repeat_window = std::chrono::milliseconds(0);  // every record written: the once is the account's
    velkor::SetupLogging(4, logs.path().toStdString(), limits);
    velkor::test::ElectrumChain chain(velkor::test::ElectrumChain::Kind::Bitcoin);
    velkor::test::AccountWallet opened(AbandonPhrase(), ServersOf(chain));
    auto& account = opened.Account(velkor::core::coins::CoinType::Bitcoin);
    QWidget window;
    window.resize(1280, 720);
    SideBar bar(&opened.GetWallet(), &window);
    bar.resize(360, 720);
    window.show();
    CurWalletWidget* entry = EntryOf(bar, account);
    ASSERT_NE(entry, nullptr);
    auto* mark = entry->findChild<QLabel*>("connectionStateLabel");
    ASSERT_NE(mark, nullptr);

    opened.GetWallet().GetBitcoinObserver()->Start();
    ASSERT_TRUE(WaitUntil([&] { return account.GetConnectionState() == true; }, 30000));
    QApplication::processEvents();
    EXPECT_TRUE(mark->isHidden());

    // The server goes away: the entry says so, with the reason, while the client keeps retrying.
    ASSERT_TRUE(chain.Stop());
    ASSERT_TRUE(WaitUntil([&] { return mark->isVisible(); }, 30000));
    EXPECT_EQ(mark->text(), "offline");
    ASSERT_TRUE(WaitUntil([&] { return !account.GetConnectionProblem().empty(); }, 30000));
    QTest::qWait(15000);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(mark->toolTip().contains(QString::fromStdString(account.GetConnectionProblem())))
        << mark->toolTip().toStdString();
    velkor::test::GrabForReview(bar, "sidebar_account_offline");
    opened.GetWallet().GetBitcoinObserver()->Stop();
    velkor::ResetLogging();

    QFile file(QDir(logs.path()).filePath(velkor::log::ChannelFileName(velkor::log::Accounts)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    // Once, with the reason the entry shows, however often the client retried.
    EXPECT_EQ(written.count("BTC account cannot reach its server: "), 1) << written.toStdString();
    EXPECT_TRUE(written.contains(QRegularExpression("BTC account cannot reach its server: .*socket error")))
        << written.toStdString();
    EXPECT_EQ(written.count("BTC account connected"), 1) << written.toStdString();
    // Failed address updates (this account's and the Orvelle account's, whose server never
    // answers) back off from 3 s instead of each starting a retry of its own every 3 s.
    EXPECT_LE(written.count("Address update failed"), 10) << written.toStdString();
}


TEST(SideBarChain, AWindowThatGoesWhileAClosedSendDialogStillBroadcastsWaitsForItBeforeTheWalletGoes) {
    // The shared pool as a machine with two cores sizes it. Qt paints with helpers from it and the
    // GUI thread waits for them, so a dialog whose server requests took both of its threads froze
    // the window until the requests failed on their time limit ("did not answer in time").
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    velkor::test::ElectrumChain chain(velkor::test::ElectrumChain::Kind::Bitcoin);
    velkor::test::AccountWallet opened(AbandonPhrase(), ServersOf(chain));
    auto& account = opened.Account(velkor::core::coins::CoinType::Bitcoin);
    QWidget window;
    window.resize(1280, 720);
    Informer::Instance().Attach(&window);
    window.installEventFilter(&Informer::Instance());
    auto* bar = new SideBar(&opened.GetWallet(), &window);
    bar->resize(360, 720);
    window.show();
    opened.GetWallet().GetBitcoinObserver()->Start();
    std::optional<std::string> current;
    ASSERT_TRUE(WaitUntil([&] { return (current = account.GetCurrentAddress()).has_value(); }, 30000));
    chain.Fund(QString::fromStdString(*current), 1'000'000, true);
    ASSERT_TRUE(WaitUntil([&] { return velkor::test::Await(account.UpdateBalance()).confirmed == 1'000'000; }, 60000));

    // The user sends from the entry, the server takes the broadcast and never answers, and the
    // user closes the dialog while the account still waits for that answer.
    const QByteArray hash = velkor::test::TestKey::Random().PubKeyHash();
    const std::string payee = velkor::core::bitcoin::chain::EncodeSegwitAddress(
        "tb", 0, velkor::core::bitcoin::chain::Bytes(hash.begin(), hash.end()));
    QPointer<velkor::widgets::SendCoinsDialog> dialog;
    WhenModalRuns(bar, [&] {
        dialog = qobject_cast<velkor::widgets::SendCoinsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto child = [&](const char* name) { return dialog->findChild<QWidget*>(name); };
        const auto step = [&] { return dialog->findChild<QStackedWidget*>("steps_stacked_widget"); };
        ASSERT_TRUE(WaitUntil([&] { return step()->isEnabled(); }, 30000));
        QTest::keyClicks(child("amount_address_line_edit"), QString::fromStdString(payee));
        QTest::keyClicks(child("amount_coin_line_edit"), "0.004");
        // The fields take typing at once; CONTINUE waits for the account's first snapshot.
        ASSERT_TRUE(WaitUntil([&] { return child("amount_continue_push_button")->isEnabled(); }, 30000));
        qobject_cast<QPushButton*>(child("amount_continue_push_button"))->click();
        ASSERT_TRUE(WaitUntil([&] { return step()->currentIndex() == 1 && step()->isEnabled(); }, 30000))
            << "page " << step()->currentIndex() << (step()->isEnabled() ? ", enabled" : ", busy") << "; address: "
            << dialog->findChild<QLabel*>("amount_address_error_label")->text().toStdString()
            << "; amount: " << dialog->findChild<QLabel*>("amount_coin_error_label")->text().toStdString();
        chain.SetFaults(false, true);
        qobject_cast<QPushButton*>(child("summary_send_push_button"))->click();
        QTest::qWait(200);
        dialog->close();
    });
    CurWalletWidget* entry = EntryOf(*bar, account);
    ASSERT_NE(entry, nullptr);
    entry->findChild<QPushButton*>("sendButton")->click();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());

    // The window goes first, as the program tears it down before the Wallet: the broadcast has
    // ended and the dialog is gone by the time the Wallet, and with it the account, may go.
    delete bar;
    EXPECT_TRUE(dialog.isNull());
    chain.SetFaults(false, false);
    opened.GetWallet().GetBitcoinObserver()->Stop();
    Informer::Instance().Clear();
}

}  // namespace
}  // namespace velkor::test::side_bar_chain_test
