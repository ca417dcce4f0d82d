// The send dialog driven through its widgets over the XMR account of a Wallet that runs against
// monerod in regtest and the monero-wallet-rpc the Wallet starts: what the wallet-rpc refuses is
// told next to its field in a sentence, the transfer the Summary shows (to its last digit and its
// whole recipient) reaches the node's pool once, with the fee it showed, and leaves the wallet
// with amount and fee, also when the answer to its broadcast is lost and SEND is pressed again.

#include "SendDialogDriver.h"

#include "app/notifications/Informer.h"
#include "app/wallet/Wallet.h"
#include "chains/MoneroChain.h"
#include "chains/HttpJson.h"
#include "chains/MoneroDaemonForwarder.h"
#include "chains/SpinUntil.h"
#include "core/orders/OrderAsset.h"
#include "ui/common/MoneroTestWallet.h"
#include "ui/common/HistoryRows.h"
#include "ui/history/HistoryPageWidget.h"
#include "ui/models/TransactionsHistoryTableModel.h"
#include "core/accounts/MoneroAccount.h"
#include "core/coins/Coin.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "ui/sidebar/CurWalletWidget.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

using velkor::core::accounts::MoneroAccount;
using velkor::test::WaitUntil;
using velkor::widgets::SendCoinsDialog;

// Piconero from a "<amount> XMR" text (12 decimals).
uint64_t Piconero(const QString& text) {
    const QString number = text.section(' ', 0, 0);
    return number.section('.', 0, 0).toULongLong() * 1000000000000ULL +
           number.section('.', 1, 1).leftJustified(12, '0').toULongLong();
}

// The wallet's XMR account, started and read every second, once it has its address and a
// confirmed balance; null when it gets neither in time.
MoneroAccount* StartFunded(velkor::test::MoneroTestWallet& opened) {
    MoneroAccount* account = opened.Account();
    if (account == nullptr) {
        return nullptr;
    }
    MoneroAccount::Timings timings;
    timings.balance_period_ms = 1000;
    account->SetTimings(timings);
    opened.GetWallet().GetMoneroObserver()->Start();
    const bool ready =
        WaitUntil([&] { return account->GetCurrentAddress().has_value(); },
                  static_cast<int>(velkor::core::monero::MoneroWalletRpcServer::kCallWaitMs)) &&
        WaitUntil([&] { return account->GetLastBalance() && account->GetLastBalance()->confirmed > 0; }, 300000);
    return ready ? account : nullptr;
}

// Opens the dialog of `account` over `window` as the side bar does; true once its balance shows.
bool OpenDialog(QWidget& window, velkor::test::SendDialogDriver& driver, MoneroAccount* account) {
    window.resize(800, 600);
    Informer::Instance().Attach(&window);
    window.show();
    driver.Open(account, &window);
    return WaitUntil(
        [&] { return driver.Label("amount_available_label")->text().endsWith(" XMR") && !driver.Busy(); }, 120000);
}

// True once the account's whole balance is `before` less `paid` (amount and fee, once).
bool PaidOnce(MoneroAccount& account, const velkor::core::Balance& before, uint64_t paid) {
    return WaitUntil(
        [&] {
            const auto balance = account.GetLastBalance();
            return balance && int256_t(balance->confirmed) + balance->unconfirmed ==
                                  int256_t(before.confirmed) + before.unconfirmed - int256_t(paid);
        },
        120000);
}

TEST(SendCoinsDialogMonero, TheShownTransferReachesTheNodeOnceWithTheShownFee) {
    // Coinbase outputs of the wallet, unlocked after 60 blocks.
    velkor::test::MoneroChain chain(velkor::test::AbandonArtStart());
    velkor::test::MoneroTestWallet opened(
        chain, {{"block-explorer", {{"be-url", "https://explorer.test"}, {"tx-url", "/search?value="}}}});
    velkor::core::wallet::Wallet* wallet = &opened.GetWallet();
    MoneroAccount* account = StartFunded(opened);
    ASSERT_NE(account, nullptr);
    const velkor::core::Balance before = *account->GetLastBalance();

    QWidget window;
    velkor::test::SendDialogDriver driver;
    ASSERT_TRUE(OpenDialog(window, driver, account));
    EXPECT_EQ(Piconero(driver.Label("amount_available_label")->toolTip()), uint64_t(before.confirmed));
    // A standard main-network address of other keys.
    const std::string destination =
        "44AFFq5kSiGBoZ4NMDwYtN18obc8AemS33DBLWs3H7otXft3XjrpDtQGv7SqSsaBYBb98uNbr2VBBEt7f2wfn3RVGQBEP3A";

    // The wallet-rpc's refusals, each told in a sentence next to the field it concerns (never its
    // error code, nor in the notifications), and gone once that field changes.
    QStringList posted;
    QObject::connect(&Informer::Instance(), &Informer::newMessage, &window,
                     [&posted](const Notification& notification) { posted << notification.text; });
    const QString available = driver.Label("amount_available_label")->toolTip().section(' ', 0, 0);
    const struct {
        std::string address;
        QString amount;
        const char* field;
        const char* label;
        const char* quiet;
        QString said;
    } refusals[] = {
        // A test network address: this wallet runs on the main network's.
        {"9zK2gLjqDa88bGCsFjpd2XXfSKMnK2EC12rsuLJQLbWPCsRAygU9d2LbfDUpgHNAyhAQjx25PcRmce7FFAzz1ouiPGf1AY6", "1.5",
         "amount_address_line_edit", "amount_address_error_label", "amount_coin_error_label",
         "This is not a valid XMR address for this network."},
        // The whole balance leaves nothing for the fee.
        {destination, available, "amount_coin_line_edit", "amount_coin_error_label", "amount_address_error_label",
         "The amount and the network fee together are more than the balance."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.field);
        driver.Type(r.address, r.amount);
        driver.Button("amount_continue_push_button")->click();
        ASSERT_TRUE(WaitUntil([&] { return !driver.Busy() && driver.Label(r.label)->isVisible(); }, 120000));
        EXPECT_EQ(driver.Step(), SendCoinsDialog::Amount);
        EXPECT_EQ(driver.Label(r.label)->text().toStdString(), r.said.toStdString());
        EXPECT_FALSE(driver.Label(r.quiet)->isVisible()) << driver.Label(r.quiet)->text().toStdString();
        if (r.field == std::string("amount_address_line_edit")) {
            driver.Grab("send_XMR_address_refused");
        }
        QTest::keyClick(driver.Edit(r.field), Qt::Key_Backspace);
        EXPECT_FALSE(driver.Label(r.label)->isVisible());
    }
    for (const QString& text : posted) {
        EXPECT_FALSE(text.contains("WALLET_RPC") || text.contains("Failed request")) << text.toStdString();
    }

    driver.Type(destination, "1.5");
    ASSERT_TRUE(WaitUntil([&] { return !driver.Label("amount_fee_coin_label")->text().startsWith("0 "); }, 120000));
    // The 95 characters of the address scroll in the field: the dialog keeps its width.
    EXPECT_EQ(driver.Edit("amount_address_line_edit")->text().toStdString(), destination);
    EXPECT_EQ(driver.dialog_->width(), 430);
    driver.Grab("send_XMR_amount_typed");
    driver.Button("amount_continue_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return driver.Step() == SendCoinsDialog::Summary && !driver.Busy(); }, 120000));
    EXPECT_EQ(driver.Label("summary_coin_amount_label")->text(), "1.5 XMR");
    // Every piconero of the fee and the total is shown, not only in the tooltip.
    const uint64_t fee = Piconero(driver.Label("summary_coin_txfee_label")->text());
    EXPECT_GT(fee, 0u);
    EXPECT_EQ(Piconero(driver.Label("summary_coin_txfee_label")->toolTip()), fee);
    EXPECT_EQ(Piconero(driver.Label("summary_coin_total_amount_label")->text()), 1500000000000ULL + fee);
    // The whole recipient, on as many lines as it needs, every one of them in view.
    auto* recipient = driver.Child<QTextEdit>("summary_address_view");
    EXPECT_EQ(recipient->toPlainText().toStdString(), destination);
    EXPECT_FALSE(recipient->toPlainText().contains("..."));
    EXPECT_TRUE(recipient->isReadOnly());
    EXPECT_TRUE(recipient->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_GE(recipient->height(), static_cast<int>(recipient->document()->size().height()));
    // Building published nothing.
    EXPECT_EQ(chain.Call("get_info").toObject().value("tx_pool_size").toInteger(), 0);
    EXPECT_EQ(driver.dialog_->width(), 430);
    driver.Grab("send_XMR_summary");
    driver.Button("summary_send_push_button")->click();
    driver.Button("summary_send_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return driver.Step() == SendCoinsDialog::Done && !driver.Busy(); }, 120000));
    driver.Grab("send_XMR_done");
    const QString reference = driver.Label("done_tx_ref_label")->text();
    const QRegularExpressionMatch match =
        QRegularExpression("href=\"https://explorer\\.test/search\\?value=([0-9a-f]{64})\"").match(reference);
    ASSERT_TRUE(match.hasMatch()) << reference.toStdString();

    // Once in the node's pool, with the fee the Summary showed.
    const QJsonObject info = chain.Call("get_info").toObject();
    EXPECT_EQ(info.value("tx_pool_size").toInteger(), 1);
    chain.Mine(1);
    ASSERT_TRUE(PaidOnce(*account, before, 1500000000000ULL + fee));

    // The history page lists the transfer as sent to the destination.
    HistoryPageWidget page(wallet, &window);
    auto* model = page.TransactionsModel();
    const QString txid = match.captured(1);
    const auto rowOfTransfer = [&] { return velkor::test::RowOfTransaction(*model, txid); };
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (rowOfTransfer() < 0) {
                (void)account->UpdateHistory();
                QTest::qWait(2000);
            }
            return rowOfTransfer() >= 0;
        },
        120000));
    using Model = velkor::models::TransactionsHistoryTableModel;
    EXPECT_EQ(model->GetTransaction(rowOfTransfer())->direction, 1);
    EXPECT_EQ(model->index(rowOfTransfer(), Model::kAmountColumn).data().toString(), "1.5 XMR");
    EXPECT_EQ(model->index(rowOfTransfer(), Model::kAddressColumn).data().toString().toStdString(), destination);
    driver.Close();
    Informer::Instance().Clear();
}

// The daemon takes the broadcast but the wallet-rpc never hears its answer. The dialog says that
// the payment may be out and keeps the Summary's transaction: Back stays off, and SEND again
// relays that same transaction, which the node has already. One transaction reaches the pool, and
// the wallet pays amount and fee once.
TEST(SendCoinsDialogMonero, ALostBroadcastAnswerAndASecondSendPayOnce) {
    velkor::test::MoneroChain chain(velkor::test::AbandonArtStart());
    velkor::test::MoneroDaemonForwarder daemon(chain.RpcUrl());
    velkor::test::MoneroTestWallet opened(chain, {{"nodes", {daemon.Url().toStdString()}}});
    MoneroAccount* account = StartFunded(opened);
    ASSERT_NE(account, nullptr);
    const velkor::core::Balance before = *account->GetLastBalance();

    QWidget window;
    velkor::test::SendDialogDriver driver;
    ASSERT_TRUE(OpenDialog(window, driver, account));
    driver.Type("44AFFq5kSiGBoZ4NMDwYtN18obc8AemS33DBLWs3H7otXft3XjrpDtQGv7SqSsaBYBb98uNbr2VBBEt7f2wfn3RVGQBEP3A", "1.5");
    ASSERT_TRUE(WaitUntil([&] { return !driver.Label("amount_fee_coin_label")->text().startsWith("0 "); }, 120000));
    driver.Button("amount_continue_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return driver.Step() == SendCoinsDialog::Summary && !driver.Busy(); }, 120000));
    const uint64_t fee = Piconero(driver.Label("summary_coin_txfee_label")->toolTip());
    const auto poolSize = [&] { return chain.Call("get_info").toObject().value("tx_pool_size").toInteger(); };
    EXPECT_EQ(poolSize(), 0);

    daemon.SetRule([first = std::make_shared<bool>(true)](const QJsonObject&) {
        const bool lose = *first;
        *first = false;
        return lose ? velkor::test::MoneroDaemonForwarder::Verdict::Lose
                    : velkor::test::MoneroDaemonForwarder::Verdict::Pass;
    });
    driver.Button("summary_send_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return !driver.Busy(); }, 180000));
    EXPECT_EQ(daemon.Lost(), 1);
    EXPECT_EQ(driver.Step(), SendCoinsDialog::Summary);
    // It may be out: the user is told to look in the history, never that the network refused it.
    EXPECT_TRUE(driver.Label("summary_error_label")->text().startsWith("The payment may not have gone out"))
        << driver.Label("summary_error_label")->text().toStdString();
    driver.Grab("send_XMR_answer_lost");
    // The lost broadcast reached the node.
    EXPECT_EQ(poolSize(), 1);
    EXPECT_FALSE(driver.Button("summary_back_push_button")->isEnabled());
    EXPECT_FALSE(driver.Button("summary_back_push_button")->isVisible());
    driver.Button("summary_back_push_button")->click();
    EXPECT_EQ(driver.Step(), SendCoinsDialog::Summary);

    driver.Button("summary_send_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return driver.Step() == SendCoinsDialog::Done && !driver.Busy(); }, 180000))
        << driver.Label("summary_error_label")->text().toStdString();
    // The pool holds one transaction, the one the Done step names.
    const QJsonArray pool =
        velkor::test::PostJson(chain.RpcUrl() + "/get_transaction_pool_hashes", {}).value("tx_hashes").toArray();
    EXPECT_EQ(pool, QJsonArray{driver.Label("done_tx_ref_label")->toolTip()});
    driver.Close();

    chain.Mine(1);
    ASSERT_TRUE(PaidOnce(*account, before, 1500000000000ULL + fee));
    // Mined: the pool is empty, and no second transaction follows.
    QTest::qWait(3000);
    EXPECT_EQ(poolSize(), 0);
    EXPECT_EQ(daemon.Lost(), 1);
    Informer::Instance().Clear();
}

// Right after a payment its change is locked on the network for 10 blocks. The side bar's entry
// shows the whole balance with the locked part beside it; the dialog offers only the unlocked part
// and says how much more is locked. Before the account's first snapshot, and while the wallet takes
// in new blocks, what the user typed stays, typing goes on, and the GUI thread never stalls.
TEST(SendCoinsDialogMonero, TheLockedChangeIsShownAndTypingSurvivesASyncPass) {
    velkor::test::MoneroChain chain(velkor::test::AbandonArtStart());
    velkor::test::MoneroTestWallet opened(chain);
    MoneroAccount* account = StartFunded(opened);
    ASSERT_NE(account, nullptr);
    const std::string destination =
        "44AFFq5kSiGBoZ4NMDwYtN18obc8AemS33DBLWs3H7otXft3XjrpDtQGv7SqSsaBYBb98uNbr2VBBEt7f2wfn3RVGQBEP3A";
    MoneroAccount::SendBuildParams pay;
    pay.amount = 1000000000000ULL;
    pay.address = destination;
    auto built = account->BuildTransactionForSend(pay);
    ASSERT_TRUE(WaitUntil([&] { return built.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          120000));
    const MoneroAccount::SendBuildResult payment = built.get();
    ASSERT_FALSE(payment.error) << payment.error_text;
    auto sent = account->SendTransaction(payment.data);
    ASSERT_TRUE(
        WaitUntil([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 120000));
    ASSERT_EQ(sent.get().size(), 64u);
    chain.Mine(1);
    // The wallet-rpc's own figures: the whole balance, and the part it cannot spend yet.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto balance = account->GetLastBalance();
            return balance && balance->unconfirmed > 0;
        },
        120000));
    const velkor::core::Balance balance = *account->GetLastBalance();
    const uint256_t locked(balance.unconfirmed);
    const auto& precision = account->GetCoin()->coin_value;
    const auto exact = [&](const uint256_t& units) {
        return QString::fromStdString(precision.ToString(precision.FromSmallestUnits(int256_t(units))));
    };

    QWidget window;
    CurWalletWidget entry(account, account->GetCoin(), &window);
    entry.OnBalanceUpdated(balance);
    auto* whole = entry.findChild<QLabel*>("labelBalance");
    auto* lockedLine = entry.findChild<QLabel*>("lockedBalanceLabel");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(lockedLine, nullptr);
    EXPECT_TRUE(whole->toolTip().startsWith(exact(balance.confirmed + locked) + " XMR in all"))
        << whole->toolTip().toStdString();
    EXPECT_TRUE(whole->toolTip().contains(exact(locked) + " XMR is still locked")) << whole->toolTip().toStdString();
    EXPECT_FALSE(lockedLine->isHidden());
    EXPECT_TRUE(lockedLine->text().startsWith("locked: ")) << lockedLine->text().toStdString();
    velkor::test::GrabForReview(entry, "sidebar_XMR_change_locked");

    // The user types as soon as the dialog is open, before the account's first snapshot (which
    // waits for the wallet-rpc, for many seconds while it takes in blocks): what is typed is kept,
    // and CONTINUE waits for the account.
    window.resize(800, 600);
    Informer::Instance().Attach(&window);
    window.show();
    velkor::test::SendDialogDriver driver;
    driver.Open(account, &window);
    QTest::qWait(300);
    EXPECT_FALSE(driver.Busy());
    driver.Type(destination, "0.5");
    EXPECT_FALSE(driver.Busy());
    EXPECT_EQ(driver.Edit("amount_address_line_edit")->text().toStdString(), destination);
    EXPECT_EQ(driver.Edit("amount_coin_line_edit")->text(), "0.5");
    EXPECT_FALSE(driver.Button("amount_continue_push_button")->isEnabled());
    EXPECT_FALSE(driver.Label("amount_state_label")->text().isEmpty());
    driver.Grab("send_XMR_typed_while_loading");

    // Only the unlocked part can be sent; the rest is said to be locked.
    ASSERT_TRUE(WaitUntil([&] { return driver.Label("amount_locked_label")->isVisible(); }, 120000));
    EXPECT_EQ(Piconero(driver.Label("amount_available_label")->toolTip()), uint64_t(balance.confirmed));
    EXPECT_EQ(driver.Label("amount_locked_label")->toolTip().toStdString(),
              (exact(locked) + " XMR more is locked and cannot be sent yet.").toStdString());
    EXPECT_EQ(driver.Edit("amount_address_line_edit")->text().toStdString(), destination);
    EXPECT_EQ(driver.Edit("amount_coin_line_edit")->text(), "0.5");
    driver.Grab("send_XMR_change_locked");

    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
    sinceTick.start();
    ticker.start(10);
    // New blocks: the wallet takes them in, and the dialog's snapshots see it behind the node for a while.
    chain.Mine(2);
    QStringList states;
    QElapsedTimer pass;
    pass.start();
    bool typedMore = false;
    while (pass.elapsed() < 30000) {
        QTest::qWait(100);
        const QString state = driver.Label("amount_state_label")->text();
        if (!state.isEmpty() && !states.contains(state)) {
            states << state;
        }
        if (!typedMore && pass.elapsed() > 12000) {
            QTest::keyClicks(driver.Edit("amount_coin_line_edit"), "1");
            typedMore = true;
        }
        EXPECT_FALSE(driver.Busy());
        ASSERT_TRUE(driver.Edit("amount_address_line_edit")->isEnabled());
        ASSERT_TRUE(driver.Edit("amount_coin_line_edit")->isEnabled());
        ASSERT_EQ(driver.Edit("amount_address_line_edit")->text().toStdString(), destination);
        ASSERT_EQ(driver.Edit("amount_coin_line_edit")->text(), typedMore ? "0.51" : "0.5");
    }
    ticker.stop();
    std::cout << "longest GUI stall during the sync pass " << longestStall << " ms; states said: "
              << states.join(" | ").toStdString() << std::endl;
    // The stall the dialog had was the whole sync pass (8-16 s); a loaded machine alone can hold
    // the GUI thread for a second or two, which is no fault of the dialog.
    EXPECT_LT(longestStall, velkor::test::ScaledTimeout(4000));
    driver.Grab("send_XMR_typed_after_sync");
    driver.Close();
    Informer::Instance().Clear();
}

}  // namespace
