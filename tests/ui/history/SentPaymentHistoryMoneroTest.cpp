// A transfer sent with the send dialog from the XMR account of a Wallet on monerod in regtest
// (through the monero-wallet-rpc the Wallet starts), with the history page open: the page lists it
// before the account's next history pass, as sent, for the amount the destination gets, not mined;
// and the pass that sees it mined confirms that row instead of adding a second one. A transfer
// built apart and relayed later (a swap's lock) is listed and confirmed the same way.

#include "AccountWalletFixture.h"
#include "SentPaymentRows.h"

#include "app/notifications/Informer.h"
#include "chains/MoneroChain.h"
#include "core/accounts/MoneroAccount.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/transaction/XmrBuildParams.h"
#include "core/transaction/XmrBuildResult.h"
#include "ui/common/MoneroTestWallet.h"
#include "ui/history/HistoryPageWidget.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using velkor::core::accounts::MoneroAccount;
using velkor::test::WaitUntil;

TEST(SentPaymentHistoryMonero, ASentTransferIsListedBeforeTheNextHistoryPassAndConfirmsInItsOwnRow) {
    // Coinbase outputs of the wallet, unlocked after 60 blocks.
    velkor::test::MoneroChain chain(velkor::test::AbandonArtStart());
    velkor::test::MoneroTestWallet opened(chain);
    MoneroAccount* account = opened.Account();
    ASSERT_NE(account, nullptr);
    MoneroAccount::Timings timings;
    timings.balance_period_ms = 1000;
    account->SetTimings(timings);
    opened.GetWallet().GetMoneroObserver()->Start();
    ASSERT_TRUE(WaitUntil([&] { return account->GetCurrentAddress().has_value(); },
                          static_cast<int>(velkor::core::monero::MoneroWalletRpcServer::kCallWaitMs)));
    ASSERT_TRUE(
        WaitUntil([&] { return account->GetLastBalance() && account->GetLastBalance()->confirmed > 0; }, 300000));

    QWidget window;
    window.resize(1280, 720);
    Informer::Instance().Attach(&window);
    window.show();
    auto* page = new HistoryPageWidget(&opened.GetWallet(), &window);
    page->resize(873, 500);
    page->show();
    QTest::mouseClick(page->findChild<QPushButton*>("btnTransactions"), Qt::LeftButton);
    auto* model = page->TransactionsModel();

    // A standard main-network address of other keys.
    const QString destination =
        "44AFFq5kSiGBoZ4NMDwYtN18obc8AemS33DBLWs3H7otXft3XjrpDtQGv7SqSsaBYBb98uNbr2VBBEt7f2wfn3RVGQBEP3A";
    velkor::test::SendDialogDriver driver;
    const QString txid = velkor::test::SendWithDialog(
        driver, account, &window, [](const QString& shown) { return shown.endsWith(" XMR"); }, destination, "1.5",
        120000);
    ASSERT_EQ(txid.size(), 64) << txid.toStdString();

    ASSERT_NO_FATAL_FAILURE(velkor::test::ExpectFreshSentRow(*model, txid, "1.5 XMR", destination));
    QApplication::processEvents();
    velkor::test::GrabForReview(*page, "history_after_send_XMR");

    chain.Mine(1);
    ASSERT_NO_FATAL_FAILURE(velkor::test::ExpectConfirmedOnce(
        *model, txid, "1.5 XMR", destination,
        [&] {
            // A pass that meets the account renewing its receive address fails and is retried by
            // the account itself; the wait goes on to the next one.
            try {
                velkor::test::Await(account->UpdateHistory());
            } catch (const std::exception&) {
            }
            QApplication::processEvents();
        },
        120000));

    // A transfer built apart and relayed later, as a swap sends its lock, is listed at once too,
    // and confirmed as the block comes, without a history pass.
    auto params = std::make_shared<velkor::core::transaction::XmrBuildParams>("send");
    params->amount = uint256_t(250'000'000'000);  // 0.25 XMR
    params->address = destination.toStdString();
    const auto built = velkor::test::Await(account->BuildTransaction(params), 120000);
    const auto* xmr = dynamic_cast<const velkor::core::transaction::XmrBuildResult*>(built.get());
    ASSERT_TRUE(xmr && !xmr->HasError() && xmr->GetTransferResponse());
    const QString relayed = QString::fromStdString(
        velkor::test::Await(account->RelayTransaction(xmr->GetTransferResponse()->tx_metadata), 120000));
    ASSERT_EQ(relayed.size(), 64);
    ASSERT_NO_FATAL_FAILURE(
        velkor::test::ExpectFreshSentRow(*model, relayed, "0.25 XMR", destination));
    chain.Mine(1);
    ASSERT_NO_FATAL_FAILURE(velkor::test::ExpectConfirmedOnce(
        *model, relayed, "0.25 XMR", destination, [] { QApplication::processEvents(); }, 120000));
    Informer::Instance().Clear();
}

}  // namespace
