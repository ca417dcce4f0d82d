// The history page over a Wallet whose Bitcoin account runs against the local regtest chain: a
// payment to the wallet appears in the transactions log as it arrives, and a page built later
// (the next start of the window) reads it back from the store.

#include "AccountWalletFixture.h"

#include "app/notifications/Informer.h"
#include "chains/ElectrumChain.h"
#include "chains/TestKey.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "ui/common/HistoryRows.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/history/HistoryPageWidget.h"
#include "ui/models/TransactionsHistoryTableModel.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using velkor::models::TransactionsHistoryTableModel;
using velkor::test::WaitUntil;

std::vector<std::string> AbandonPhrase() {
    std::vector<std::string> phrase(23, "abandon");
    phrase.push_back("art");
    return phrase;
}

// The row of `txid` in the page's transactions log; -1 when it is not listed.
int RowOf(HistoryPageWidget& page, const QString& txid) {
    return velkor::test::RowOfTransaction(*page.TransactionsModel(), txid);
}

TEST(HistoryPageChain, APaymentToTheWalletIsListedAsItArrivesAndAgainFromTheStoreByALaterPage) {
    velkor::test::ElectrumChain chain(velkor::test::ElectrumChain::Kind::Bitcoin);
    velkor::test::AccountWallet opened(
        AbandonPhrase(), velkor::test::ServersConfig(
                             "testnet", {{"bitcoin", {chain.ElectrumUrl().toString().toStdString()}}},
                             chain.CaFile().toStdString()));
    auto& account = opened.Account(velkor::core::coins::CoinType::Bitcoin);
    QWidget window;
    window.resize(1280, 720);
    Informer::Instance().Attach(&window);
    window.installEventFilter(&Informer::Instance());
    auto* page = new HistoryPageWidget(&opened.GetWallet(), &window);
    page->resize(873, 701);
    window.show();
    QTest::mouseClick(page->findChild<QPushButton*>("btnTransactions"), Qt::LeftButton);
    opened.GetWallet().GetBitcoinObserver()->Start();
    std::optional<std::string> current;
    ASSERT_TRUE(WaitUntil([&] { return (current = account.GetCurrentAddress()).has_value(); }, 30000));

    const auto payment = chain.Fund(QString::fromStdString(*current), 1'234'500, true);
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The account looks at its history on its own schedule; ask now and then.
            if (sinceAsked.elapsed() > 3000) {
                account.UpdateHistory();
                sinceAsked.restart();
            }
            return RowOf(*page, payment.txid) >= 0;
        },
        90000));
    QApplication::processEvents();
    const int row = RowOf(*page, payment.txid);
    const auto item = page->TransactionsModel()->GetTransaction(row);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->direction, 0);
    auto* view = page->findChild<QTableView*>("TransactionsTableView");
    EXPECT_EQ(view->model()->index(row, TransactionsHistoryTableModel::kAmountColumn).data().toString(),
              "0.012345 BTC");
    EXPECT_EQ(page->findChild<QStackedWidget*>("transactions_log_stacked_widget")->currentWidget()->objectName(),
              "transactions_log_page");
    // Mined in the block that followed it: a date and the mined flag.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto now = page->TransactionsModel()->GetTransaction(RowOf(*page, payment.txid));
            if (!(now && now->mined) && sinceAsked.elapsed() > 3000) {
                account.UpdateHistory();
                sinceAsked.restart();
            }
            return now && now->mined && now->timestamp > 0;
        },
        60000));
    EXPECT_NE(view->model()->index(RowOf(*page, payment.txid), TransactionsHistoryTableModel::kDateColumn).data(),
              "Not mined");

    // A payment the wallet makes is listed as sent, to its recipient, above the mined rows until
    // it is mined itself.
    auto& bitcoin = dynamic_cast<velkor::core::accounts::BitcoinAccount&>(account);
    const QByteArray hash = velkor::test::TestKey::Random().PubKeyHash();
    const std::string payee = velkor::core::bitcoin::chain::EncodeSegwitAddress(
        "tb", 0, velkor::core::bitcoin::chain::Bytes(hash.begin(), hash.end()));
    velkor::core::accounts::BitcoinAccount::SendBuildParams params;
    params.amount = 300'000;
    params.address = payee;
    const auto built = velkor::test::Await(bitcoin.BuildTransactionForSend(params));
    ASSERT_FALSE(built.has_error) << built.error;
    const QString sent = QString::fromStdString(velkor::test::Await(bitcoin.SendTransaction(built.ToTransactionData())));
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (sinceAsked.elapsed() > 3000) {
                account.UpdateHistory();
                sinceAsked.restart();
            }
            return RowOf(*page, sent) >= 0;
        },
        90000));
    const int sentRow = RowOf(*page, sent);
    EXPECT_EQ(sentRow, 0);
    EXPECT_EQ(page->TransactionsModel()->GetTransaction(sentRow)->direction, 1);
    EXPECT_EQ(view->model()->index(sentRow, TransactionsHistoryTableModel::kAddressColumn).data().toString(),
              QString::fromStdString(payee));
    EXPECT_EQ(view->model()->index(sentRow, TransactionsHistoryTableModel::kDateColumn).data().toString(), "Not mined");
    velkor::test::GrabForReview(*page, "history_regtest_transactions");

    // The next window's page reads the same rows from the store.
    delete page;
    HistoryPageWidget later(&opened.GetWallet(), &window);
    ASSERT_TRUE(WaitUntil([&] { return RowOf(later, payment.txid) >= 0 && RowOf(later, sent) >= 0; }, 5000));
    EXPECT_EQ(later.TransactionsModel()->GetTransaction(RowOf(later, payment.txid))->amount, item->amount);
    opened.GetWallet().GetBitcoinObserver()->Stop();
    Informer::Instance().Clear();
}

}  // namespace
