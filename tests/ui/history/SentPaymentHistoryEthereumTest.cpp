// Payments sent with the send dialog from the ETH account and from a token's account of a Wallet
// on geth in dev mode with its explorer stand-in, with the history page open: the page lists each
// before the account's next history pass (the explorer's rows come only with that pass), as sent,
// for the amount the recipient gets, not mined; and the pass that sees it mined under enough
// blocks confirms that row instead of adding a second one.

#include "AccountWalletFixture.h"
#include "EthAccountSends.h"
#include "SentPaymentRows.h"

#include "app/notifications/Informer.h"
#include "chains/EthereumChain.h"
#include "core/accounts/EthereumAccount.h"
#include "core/coins/Coin.h"
#include "core/ethereum/EthereumObserver.h"
#include "ui/history/HistoryPageWidget.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using velkor::core::accounts::IAccount;
using velkor::test::EthereumChain;
using velkor::test::WaitUntil;

class SentPaymentHistoryEthereum : public ::testing::Test {
protected:
    void SetUp() override {
        // The main network's chain id: the Wallet runs on the main network's coins.
        chain_ = std::make_unique<EthereumChain>(1);
        const auto funder = chain_->Accounts().at(0);
        const QString token = chain_->DeployToken(funder, 1000000000);
        std::vector<std::string> phrase(23, "abandon");
        phrase.push_back("art");
        wallet_ = std::make_unique<velkor::test::AccountWallet>(
            phrase,
            nlohmann::json{{"common", {{"net-type", "mainnet"}}},
                           {"mainnet",
                            {{"servers",
                              {{"ethereum",
                                {{"nodes", {chain_->RpcUrl().toStdString()}},
                                 {"block-explorer",
                                  {{"be-api-url", chain_->ExplorerUrl().toStdString()}, {"api-key", "test-key"}}}}}}}}}},
            nlohmann::json::object(), &network_);
        for (IAccount* account : wallet_->GetWallet().GetAccounts()) {
            if (account->GetCoin()->code == "ETH") {
                eth_ = account;
            } else if (account->GetCoin()->code == "USDT") {
                // The coin table names the main network's contract; the test token stands for it.
                account->GetCoin()->contract_address = token.toStdString();
                usdt_ = account;
            }
        }
        ASSERT_TRUE(eth_ && usdt_);
        observer_ = wallet_->GetWallet().FindEthereumObserver(*eth_->GetCoin());
        ASSERT_NE(observer_, nullptr);
        observer_->Start();
        std::optional<std::string> own;
        ASSERT_TRUE(WaitUntil([&] { return (own = eth_->GetCurrentAddress()).has_value() && !own->empty(); }, 30000));
        chain_->WaitForReceipt(chain_->Send(funder, QString::fromStdString(*own), "1000000000000000000"));
        chain_->TransferTokens(funder, token, QString::fromStdString(*own), 250000000);
        velkor::test::Await(eth_->UpdateBalance());
        velkor::test::Await(usdt_->UpdateBalance());
        window_.resize(1280, 720);
        Informer::Instance().Attach(&window_);
        window_.show();
    }

    void TearDown() override {
        driver_.Close();
        if (observer_ != nullptr) {
            observer_->Stop();
        }
        Informer::Instance().Clear();
        wallet_.reset();
        chain_.reset();
    }

    // The history page over the window, on its transactions log.
    HistoryPageWidget* OpenTransactionsLog() {
        auto* page = new HistoryPageWidget(&wallet_->GetWallet(), &window_);
        page->resize(873, 500);
        page->show();
        QTest::mouseClick(page->findChild<QPushButton*>("btnTransactions"), Qt::LeftButton);
        return page;
    }

    QNetworkAccessManager network_;
    std::unique_ptr<EthereumChain> chain_;
    std::unique_ptr<velkor::test::AccountWallet> wallet_;
    velkor::core::ethereum::EthereumObserver* observer_ = nullptr;
    IAccount* eth_ = nullptr;
    IAccount* usdt_ = nullptr;
    QWidget window_;
    velkor::test::SendDialogDriver driver_;
};

TEST_F(SentPaymentHistoryEthereum, EthAndTokenPaymentsAreListedBeforeTheNextHistoryPassAndConfirmInTheirOwnRows) {
    auto* page = OpenTransactionsLog();
    auto* model = page->TransactionsModel();

    const QString recipient = chain_->Accounts().at(2).address;
    const struct {
        IAccount* account;
        QString available;
        QString amount;
        QString listed;
    } sent[] = {
        {eth_, "1 ETH", "0.25", "0.25 ETH"},
        {usdt_, "250 USDT", "1.5", "1.5 USDT"},
    };
    std::vector<QString> hashes;
    for (const auto& payment : sent) {
        SCOPED_TRACE(payment.listed.toStdString());
        const QString hash = velkor::test::SendWithDialog(
            driver_, payment.account, &window_, [&](const QString& shown) { return shown == payment.available; },
            recipient, payment.amount, 60000);
        ASSERT_EQ(hash.size(), 66) << hash.toStdString();
        ASSERT_NO_FATAL_FAILURE(velkor::test::ExpectFreshSentRow(*model, hash, payment.listed, recipient));
        hashes.push_back(hash);
    }
    QApplication::processEvents();
    velkor::test::GrabForReview(*page, "history_after_send_ETH_USDT");

    // Ten blocks on top (the explorer's rows count as mined from ten confirmations), then the
    // accounts' passes confirm each row, which stays one row.
    const auto funders = chain_->Accounts();
    for (int block = 0; block < 10; ++block) {
        chain_->WaitForReceipt(chain_->Send(funders.at(1), funders.at(3).address, "1"));
    }
    for (size_t i = 0; i < hashes.size(); ++i) {
        SCOPED_TRACE(sent[i].listed.toStdString());
        ASSERT_NO_FATAL_FAILURE(velkor::test::ExpectConfirmedOnce(
            *model, hashes[i], sent[i].listed, recipient,
            [&] {
                velkor::test::Await(sent[i].account->UpdateHistory());
                QApplication::processEvents();
            },
            60000));
    }
}

// What a swap sends through the ETH account, a contract creation with the coins it locks and a
// call of a contract with value, is listed once with the contract as its counterparty, and shows
// mined with its block without any history pass.
TEST_F(SentPaymentHistoryEthereum, ContractCreationsAndCallsAreListedWithTheirContractAndShowMinedWithTheirBlocks) {
    auto* page = OpenTransactionsLog();
    auto* model = page->TransactionsModel();
    auto& eth = dynamic_cast<velkor::core::accounts::EthereumAccount&>(*eth_);
    const auto funders = chain_->Accounts();
    const QString forwarder = chain_->Deploy(funders.at(0), QStringLiteral("Forwarder"));

    dev::eth::TransactionDraft creation;
    creation.creation = true;
    creation.value = dev::uint256_t("100000000000000000");
    creation.data = {0x60, 0x00, 0x60, 0x00, 0xf3};  // returns empty code, keeps the value
    const QString created = velkor::test::SendThroughAccount(eth, *chain_, creation);
    dev::eth::TransactionDraft call;
    call.to = dev::toAddress(forwarder.toStdString());
    call.value = dev::uint256_t("50000000000000000");
    // forward(recipient): the contract passes the value on.
    call.data = dev::fromHex("101e8952" + funders.at(2).address.mid(2).rightJustified(64, '0').toStdString());
    const QString called = velkor::test::SendThroughAccount(eth, *chain_, call);
    const QString contract = chain_->WaitForReceipt(created)["contractAddress"].toString();
    ASSERT_EQ(chain_->WaitForReceipt(called)["status"].toString(), "0x1");

    using Model = velkor::models::TransactionsHistoryTableModel;
    const struct {
        QString hash;
        QString amount;
        QString counterparty;
    } sent[] = {{created, "0.1 ETH", contract}, {called, "0.05 ETH", forwarder}};
    const auto minedRow = [&](const QString& hash) {
        const auto item = model->GetTransaction(velkor::test::RowOfTransaction(*model, hash));
        return item && item->mined && item->timestamp > 0;
    };
    ASSERT_TRUE(WaitUntil([&] { return minedRow(created) && minedRow(called); }, 45000));
    for (const auto& row : sent) {
        SCOPED_TRACE(row.amount.toStdString());
        EXPECT_EQ(velkor::test::CountRowsOfTransaction(*model, row.hash), 1);
        const int index = velkor::test::RowOfTransaction(*model, row.hash);
        EXPECT_EQ(model->GetTransaction(index)->direction, 1);
        EXPECT_EQ(model->index(index, Model::kAmountColumn).data().toString(), row.amount);
        EXPECT_EQ(model->index(index, Model::kAddressColumn).data().toString().toLower(), row.counterparty.toLower());
        EXPECT_NE(model->index(index, Model::kDateColumn).data().toString(), "Not mined");
    }
    QApplication::processEvents();
    velkor::test::GrabForReview(*page, "history_contract_creation_and_call_mined");
}

}  // namespace
