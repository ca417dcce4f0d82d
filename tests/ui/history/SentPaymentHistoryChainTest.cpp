// A payment sent with the send dialog from a BTC-like account on a local regtest chain, with the
// history page open: the page lists it before the account's next history pass, as sent, for the
// amount paid to the recipient, not mined; a page made after it reads the same row from the store;
// and the pass that sees it mined confirms that row instead of adding a second one.

#include "AccountWalletFixture.h"
#include "SentPaymentRows.h"

#include "app/notifications/Informer.h"
#include "chains/ElectrumChain.h"
#include "chains/TestKey.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/database/IVelkorDatabase.h"
#include "core/orvelle/OrvelleObserver.h"
#include "ui/history/HistoryPageWidget.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <vector>

namespace {

using velkor::core::accounts::BitcoinAccount;
using velkor::test::ElectrumChain;
using velkor::test::WaitUntil;

constexpr qint64 kFunds = 1'000'000;

struct Coin {
    ElectrumChain::Kind kind;
    std::string server;
    std::string code;
    std::string hrp;
};

// The coin's code names the case in the test list, not the struct's bytes.
void PrintTo(const Coin& coin, std::ostream* out) {
    *out << coin.code;
}

class SentPaymentHistoryChain : public ::testing::TestWithParam<Coin> {
protected:
    void SetUp() override {
        const Coin& coin = GetParam();
        chain_ = std::make_unique<ElectrumChain>(coin.kind);
        std::vector<std::string> phrase(23, "abandon");
        phrase.push_back("art");
        wallet_ = std::make_unique<velkor::test::AccountWallet>(
            phrase, velkor::test::ServersConfig("testnet", {{coin.server, {chain_->ElectrumUrl().toString().toStdString()}}},
                                                chain_->CaFile().toStdString()));
        const bool bitcoin = coin.kind == ElectrumChain::Kind::Bitcoin;
        account_ = &dynamic_cast<BitcoinAccount&>(wallet_->Account(
            bitcoin ? velkor::core::coins::CoinType::Bitcoin : velkor::core::coins::CoinType::Orvelle));
        window_.resize(1280, 720);
        Informer::Instance().Attach(&window_);
        window_.show();
        bitcoin ? wallet_->GetWallet().GetBitcoinObserver()->Start() : wallet_->GetWallet().GetOrvelleObserver()->Start();
        std::optional<std::string> current;
        ASSERT_TRUE(WaitUntil([&] { return (current = account_->GetCurrentAddress()).has_value(); }, 30000));
        const auto program = velkor::core::bitcoin::chain::DecodeSegwitAddress(coin.hrp, *current);
        ASSERT_TRUE(program) << *current;
        const auto script =
            velkor::core::bitcoin::chain::Script::PayToWitness(program->version, program->program).GetBytes();
        chain_->FundScript(QByteArray(reinterpret_cast<const char*>(script.data()), qsizetype(script.size())), kFunds);
        ASSERT_TRUE(WaitUntil([&] { return velkor::test::Await(account_->UpdateBalance()).confirmed == kFunds; }, 60000));
    }

    void TearDown() override {
        driver_.Close();
        GetParam().kind == ElectrumChain::Kind::Bitcoin ? wallet_->GetWallet().GetBitcoinObserver()->Stop()
                                                        : wallet_->GetWallet().GetOrvelleObserver()->Stop();
        Informer::Instance().Clear();
        wallet_.reset();
        chain_.reset();
    }

    std::unique_ptr<ElectrumChain> chain_;
    std::unique_ptr<velkor::test::AccountWallet> wallet_;
    BitcoinAccount* account_ = nullptr;
    QWidget window_;
    velkor::test::SendDialogDriver driver_;
};

TEST_P(SentPaymentHistoryChain, ASentPaymentIsListedBeforeTheNextHistoryPassAndConfirmsInItsOwnRow) {
    const QString code = QString::fromStdString(GetParam().code);
    // The page is open, as the user had it.
    auto* page = new HistoryPageWidget(&wallet_->GetWallet(), &window_);
    page->resize(873, 500);
    page->show();
    QTest::mouseClick(page->findChild<QPushButton*>("btnTransactions"), Qt::LeftButton);
    auto* model = page->TransactionsModel();

    const QByteArray hash = velkor::test::TestKey::Random().PubKeyHash();
    const QString payee = QString::fromStdString(velkor::core::bitcoin::chain::EncodeSegwitAddress(
        GetParam().hrp, 0, velkor::core::bitcoin::chain::Bytes(hash.begin(), hash.end())));
    const QString txid = velkor::test::SendWithDialog(
        driver_, account_, &window_, [&](const QString& shown) { return shown == "0.01 " + code; }, payee, "0.004",
        60000);
    ASSERT_EQ(txid.size(), 64) << txid.toStdString();

    // Listed at once, the fee apart (the recipient gets 0.004).
    ASSERT_NO_FATAL_FAILURE(velkor::test::ExpectFreshSentRow(*model, txid, "0.004 " + code, payee));
    QApplication::processEvents();
    velkor::test::GrabForReview(*page, "history_after_send_" + code);

    // The next start of the window reads the same row back from the store.
    {
        HistoryPageWidget later(&wallet_->GetWallet(), &window_);
        const auto& log = *later.TransactionsModel();
        ASSERT_TRUE(WaitUntil([&] { return velkor::test::RowOfTransaction(log, txid) >= 0; }, 5000));
        EXPECT_EQ(velkor::test::CountRowsOfTransaction(log, txid), 1);
        EXPECT_FALSE(log.GetTransaction(velkor::test::RowOfTransaction(log, txid))->mined);
    }

    // Mined: the account's pass confirms the row, which stays one row in the log and the store.
    chain_->Mine(1);
    ASSERT_NO_FATAL_FAILURE(velkor::test::ExpectConfirmedOnce(
        *model, txid, "0.004 " + code, payee,
        [&] {
            velkor::test::Await(account_->UpdateHistory());
            QApplication::processEvents();
        },
        60000));
    std::optional<velkor::core::AddressHistory> stored;
    ASSERT_TRUE(wallet_->GetWallet().GetDatabase()->GetAllTxHistory(stored));
    ASSERT_TRUE(stored);
    std::vector<velkor::core::TxHistoryItem> rows;
    std::copy_if(stored->items.begin(), stored->items.end(), std::back_inserter(rows),
                 [&](const auto& item) { return QString::fromStdString(item.tx_hash) == txid; });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows.front().mined);
}

INSTANTIATE_TEST_SUITE_P(BtcLike, SentPaymentHistoryChain,
                         ::testing::Values(Coin{ElectrumChain::Kind::Bitcoin, "bitcoin", "BTC", "tb"},
                                           Coin{ElectrumChain::Kind::Orvelle, "orvelle", "ORV", "torv"}),
                         [](const auto& info) { return info.param.code; });

}  // namespace
