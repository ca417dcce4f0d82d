// The send dialog driven through its widgets over ETH and token accounts connected to geth in dev
// mode: the payment the Summary shows is the one mined, with the fee it showed, a token's fee is
// shown and paid in ETH, a broadcast whose answer is lost is paid once however often SEND is
// pressed, and a token payment without the ETH for its gas is refused before the Summary.

#include "AccountWalletFixture.h"
#include "EthereumWalletTest.h"
#include "SendDialogDriver.h"

#include "chains/EthRpcForwarder.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumErc20Account.h"
#include "ui/common/HistoryRows.h"
#include "ui/history/HistoryPageWidget.h"
#include "ui/models/TransactionsHistoryTableModel.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using velkor::core::accounts::EthereumAccount;
using velkor::core::accounts::EthereumErc20Account;
using velkor::test::EthRpcForwarder;
using velkor::test::WaitUntil;
using velkor::widgets::SendCoinsDialog;

const uint256_t kEther("1000000000000000000");

uint256_t Quantity(const QJsonValue& value) {
    return uint256_t(value.toString().toStdString());
}

// Smallest units from a "<amount> <code>" text with `decimals` decimals.
uint256_t Units(const QString& text, int decimals) {
    QString number = text.section(' ', 0, 0);
    QString fraction = number.section('.', 1, 1);
    const QString whole = number.section('.', 0, 0);
    fraction = fraction.leftJustified(decimals, '0');
    // Without its leading zeros: a leading zero would make the text octal.
    QString digits = whole + fraction;
    while (digits.size() > 1 && digits.startsWith('0')) {
        digits.remove(0, 1);
    }
    return uint256_t(digits.toStdString());
}

class SendCoinsDialogEthereum : public velkor::test::EthereumWalletTest {
protected:
    void TearDown() override {
        driver_.Close();
        EthereumWalletTest::TearDown();
    }

    void Fund(const QString& to, const uint256_t& wei) {
        ASSERT_EQ(chain_.WaitForReceipt(chain_.Send(chain_.Accounts()[0], to, QString::fromStdString(wei.str())))["status"]
                      .toString(),
                  "0x1");
    }

    // Connects (through `node` when given), makes the ETH and the token account, funds their
    // address with `ether` wei and 250 tokens, reads their balances and shows the window.
    void MakeAccounts(const QString& node, const uint256_t& ether) {
        Connect(node);
        const auto funders = chain_.Accounts();
        contract_ = chain_.DeployToken(funders[0], 1000000000);
        auto tokenCoin = std::make_shared<velkor::core::coins::Coin>(*Coin("USDT"));
        tokenCoin->contract_address = contract_.toStdString();
        eth_ = Make<EthereumAccount>(Coin("ETH"));
        token_ = Make<EthereumErc20Account>(tokenCoin);
        own_ = QString::fromStdString(*eth_->GetCurrentAddress());
        if (ether > 0) {
            Fund(own_, ether);
        }
        chain_.TransferTokens(funders[0], contract_, own_, 250000000);
        velkor::test::Await(eth_->UpdateBalance());
        velkor::test::Await(token_->UpdateBalance());
        window_.resize(800, 600);
        window_.show();
    }

    // Opens the dialog, waits for `available` and types the payment.
    void OpenAndType(velkor::core::accounts::IAccount* account, const QString& available, const QString& to,
                     const QString& amount) {
        driver_.Open(account, &window_);
        EXPECT_TRUE(WaitUntil(
            [&] { return driver_.Label("amount_available_label")->text() == available && !driver_.Busy(); }, 60000))
            << driver_.Label("amount_available_label")->text().toStdString();
        driver_.Type(to.toStdString(), amount);
    }

    // Prepares the payment up to its Summary, after the fee estimate in `feeCode` has shown.
    void Prepare(velkor::core::accounts::IAccount* account, const QString& available, const QString& to,
                 const QString& amount, const QString& feeCode) {
        OpenAndType(account, available, to, amount);
        EXPECT_TRUE(WaitUntil([&] { return !driver_.Label("amount_fee_coin_label")->text().startsWith("0 "); }, 30000))
            << driver_.Label("amount_fee_coin_label")->text().toStdString();
        EXPECT_TRUE(driver_.Label("amount_fee_coin_label")->text().endsWith(" " + feeCode));
        driver_.Button("amount_continue_push_button")->click();
        EXPECT_TRUE(WaitUntil([&] { return driver_.Step() == SendCoinsDialog::Summary && !driver_.Busy(); }, 60000));
    }

    // Sends `amount` to `to` through the dialog's three steps; the Summary's fee in the fee coin's
    // smallest units and the hash the Done step shows.
    std::pair<uint256_t, QString> Send(velkor::core::accounts::IAccount* account, const QString& available,
                                       const QString& to, const QString& amount, const QString& feeCode) {
        Prepare(account, available, to, amount, feeCode);
        const QString code = QString::fromStdString(account->GetCoin()->code);
        EXPECT_EQ(driver_.Label("summary_coin_amount_label")->text(), amount + " " + code);
        const QString feeTip = driver_.Label("summary_coin_txfee_label")->toolTip();
        EXPECT_TRUE(feeTip.endsWith(" " + feeCode)) << feeTip.toStdString();
        const uint256_t fee = Units(feeTip, 18);
        driver_.Grab("send_" + code + "_summary");
        driver_.Button("summary_send_push_button")->click();
        EXPECT_TRUE(WaitUntil([&] { return driver_.Step() == SendCoinsDialog::Done && !driver_.Busy(); }, 60000));
        driver_.Grab("send_" + code + "_done");
        // No explorer is configured for this node: the hash stands as plain text, never a link.
        const QString hash = driver_.Label("done_tx_ref_label")->toolTip();
        EXPECT_EQ(driver_.Label("done_tx_ref_label")->textFormat(), Qt::PlainText);
        driver_.Close();
        return {fee, hash};
    }

    QWidget window_;
    velkor::test::SendDialogDriver driver_;
    EthereumAccount* eth_ = nullptr;
    EthereumErc20Account* token_ = nullptr;
    QString contract_;
    QString own_;
};

TEST_F(SendCoinsDialogEthereum, EthAndTokenPaymentsAreMinedWithTheShownAmountAndFee) {
    MakeAccounts({}, kEther);
    auto* eth = eth_;
    auto* token = token_;
    const QString& contract = contract_;
    const QString& own = own_;
    const auto funders = chain_.Accounts();

    const QString recipient = funders[2].address;
    const uint256_t recipientBefore = uint256_t(chain_.Balance(recipient).toStdString());
    const auto [ethFee, ethHash] = Send(eth, "1 ETH", recipient, "0.25", "ETH");
    const QJsonObject receipt = chain_.WaitForReceipt(ethHash);
    ASSERT_EQ(receipt["status"].toString(), "0x1");
    EXPECT_EQ(Quantity(chain_.Call("eth_getTransactionByHash", {ethHash}).toObject()["value"]), kEther / 4);
    EXPECT_EQ(Quantity(receipt["gasUsed"]) * Quantity(receipt["effectiveGasPrice"]), ethFee);
    EXPECT_EQ(uint256_t(chain_.Balance(recipient).toStdString()), recipientBefore + kEther / 4);

    // The token's fee row is in ETH, and the ETH pays it.
    const uint256_t ethBefore = uint256_t(chain_.Balance(own).toStdString());
    velkor::test::Await(token->UpdateBalance());
    const auto [tokenFee, tokenHash] = Send(token, "250 USDT", recipient, "1.5", "ETH");
    const QJsonObject tokenReceipt = chain_.WaitForReceipt(tokenHash);
    ASSERT_EQ(tokenReceipt["status"].toString(), "0x1");
    EXPECT_EQ(chain_.TokenBalance(contract, recipient), "1500000");
    // The gas limit of a contract call is estimated with room to spare; the fee shown is what
    // the transfer paid, not that limit.
    const uint256_t tokenPaid = Quantity(tokenReceipt["gasUsed"]) * Quantity(tokenReceipt["effectiveGasPrice"]);
    EXPECT_EQ(tokenPaid, tokenFee);
    EXPECT_LT(Quantity(tokenReceipt["gasUsed"]),
              Quantity(chain_.Call("eth_getTransactionByHash", {tokenHash}).toObject()["gas"]));
    EXPECT_EQ(uint256_t(chain_.Balance(own).toStdString()), ethBefore - tokenPaid);

    // The history page lists both payments as sent to the recipient, with the coin each moved.
    velkor::test::Await(eth->UpdateHistory());
    velkor::test::Await(token->UpdateHistory());
    HistoryPageWidget page(wallet_.get(), &window_);
    auto* model = page.TransactionsModel();
    const auto rowOf = [&](const QString& hash) { return velkor::test::RowOfTransaction(*model, hash); };
    ASSERT_TRUE(WaitUntil([&] { return rowOf(ethHash) >= 0 && rowOf(tokenHash) >= 0; }, 10000));
    using Model = velkor::models::TransactionsHistoryTableModel;
    const struct {
        QString hash;
        QString amount;
    } sent[] = {{ethHash, "0.25 ETH"}, {tokenHash, "1.5 USDT"}};
    for (const auto& payment : sent) {
        SCOPED_TRACE(payment.amount.toStdString());
        const int row = rowOf(payment.hash);
        EXPECT_EQ(model->GetTransaction(row)->direction, 1);
        EXPECT_EQ(model->index(row, Model::kAmountColumn).data().toString(), payment.amount);
        EXPECT_EQ(model->index(row, Model::kAddressColumn).data().toString().toLower(), recipient.toLower());
    }
    page.resize(873, 400);
    page.show();
    page.findChild<QPushButton*>("btnTransactions")->click();
    velkor::test::GrabForReview(page, "history_geth_transactions");
}

// The letter case of a mixed-case address is its checksum: a mistyped letter is said at CONTINUE,
// next to the address, as is the zero address; one case throughout carries no checksum and passes.
TEST_F(SendCoinsDialogEthereum, AnAddressWhoseLetterCaseIsNotItsChecksumIsRefusedAtContinue) {
    Connect();
    auto* eth = Make<EthereumAccount>(Coin("ETH"));
    Fund(QString::fromStdString(*eth->GetCurrentAddress()), kEther);
    velkor::test::Await(eth->UpdateBalance());
    window_.resize(800, 600);
    window_.show();
    driver_.Open(eth, &window_);
    ASSERT_TRUE(WaitUntil([&] { return driver_.Label("amount_available_label")->text() == "1 ETH" && !driver_.Busy(); },
                          60000));
    // An example address of the checksum's definition, and the same with one letter's case flipped.
    const std::string checksummed = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";
    struct Case {
        std::string address;
        QString said;  // empty: taken, the Summary follows
    };
    const Case cases[] = {
        {"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD", "do not match its checksum"},
        {"0x5AAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", "do not match its checksum"},
        {"0x0000000000000000000000000000000000000000", "zero address"},
        {checksummed, ""},
        {"0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed", ""},
        {"0x5AAEB6053F3E94C9B9A09F33669435E7EF1BEAED", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        driver_.Type(c.address, "0.1");
        driver_.Button("amount_continue_push_button")->click();
        QLabel* error = driver_.Label("amount_address_error_label");
        if (!c.said.isEmpty()) {
            QApplication::processEvents();
            EXPECT_EQ(driver_.Step(), SendCoinsDialog::Amount);
            EXPECT_TRUE(error->isVisible());
            EXPECT_TRUE(error->text().contains(c.said)) << error->text().toStdString();
            if (&c == &cases[0]) {
                driver_.Grab("send_ETH_address_error");
            }
            // Said of the text it was said of: it goes once the address changes.
            QTest::keyClick(driver_.Edit("amount_address_line_edit"), Qt::Key_Backspace);
            EXPECT_FALSE(error->isVisible()) << error->text().toStdString();
            continue;
        }
        EXPECT_FALSE(error->isVisible()) << error->text().toStdString();
        ASSERT_TRUE(WaitUntil([&] { return driver_.Step() == SendCoinsDialog::Summary && !driver_.Busy(); }, 60000));
        driver_.Button("summary_back_push_button")->click();
        ASSERT_EQ(driver_.Step(), SendCoinsDialog::Amount);
    }
}

// The Summary is the last look before the coins leave: one gwei shows as such, not as "0 ETH",
// and the fee and the total to the last wei, which is what the mined transaction moved.
TEST_F(SendCoinsDialogEthereum, TheSummaryShowsOneGweiAndTheFeeToTheLastWei) {
    MakeAccounts({}, kEther);
    const QString recipient = chain_.Accounts()[2].address;
    const uint256_t recipientBefore = uint256_t(chain_.Balance(recipient).toStdString());
    Prepare(eth_, "1 ETH", recipient, "0.000000001", "ETH");
    ASSERT_EQ(driver_.Step(), SendCoinsDialog::Summary);
    EXPECT_EQ(driver_.Label("summary_coin_amount_label")->text().toStdString(), "0.000000001 ETH");
    const QString feeText = driver_.Label("summary_coin_txfee_label")->text();
    const QString totalText = driver_.Label("summary_coin_total_amount_label")->text();
    EXPECT_TRUE(QRegularExpression("^0\\.[0-9]*[1-9] ETH$").match(feeText).hasMatch()) << feeText.toStdString();
    const uint256_t fee = Units(feeText, 18);
    EXPECT_EQ(Units(totalText, 18), fee + uint256_t(1000000000)) << totalText.toStdString();
    EXPECT_EQ(driver_.Child<QTextEdit>("summary_address_view")->toPlainText().toStdString(), recipient.toStdString());
    driver_.Grab("send_ETH_1gwei_summary");

    driver_.Button("summary_send_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return driver_.Step() == SendCoinsDialog::Done && !driver_.Busy(); }, 60000));
    const QString hash = driver_.Label("done_tx_ref_label")->toolTip();
    const QJsonObject receipt = chain_.WaitForReceipt(hash);
    ASSERT_EQ(receipt["status"].toString(), "0x1");
    EXPECT_EQ(Quantity(receipt["gasUsed"]) * Quantity(receipt["effectiveGasPrice"]), fee);
    EXPECT_EQ(uint256_t(chain_.Balance(recipient).toStdString()), recipientBefore + uint256_t(1000000000));
}

// The node takes the broadcast but its answer is lost. The dialog says so and keeps the same
// transaction: Back stays off, CONTINUE builds nothing, and SEND again sends that transaction,
// which the node knows by then (in its pool or mined): the payment is made once, for ETH and for
// a token alike.
TEST_F(SendCoinsDialogEthereum, ALostBroadcastAnswerAndASecondSendPayOnce) {
    EthRpcForwarder node(chain_.RpcUrl());
    MakeAccounts(node.Url(), kEther);
    auto* eth = eth_;
    const QString& contract = contract_;
    const QString& own = own_;
    const QString recipient = chain_.Accounts()[3].address;

    const struct {
        velkor::core::accounts::IAccount* account;
        QString available;
        QString amount;
        // What the recipient holds of the coin sent.
        std::function<uint256_t()> received;
        uint256_t paid;
    } cases[] = {
        {eth, "1 ETH", "0.25", [&] { return uint256_t(chain_.Balance(recipient).toStdString()); }, kEther / 4},
        {token_, "250 USDT", "1.5", [&] { return uint256_t(chain_.TokenBalance(contract, recipient).toStdString()); },
         uint256_t(1500000)},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromStdString(c.account->GetCoin()->code);
        SCOPED_TRACE(code.toStdString());
        const uint256_t receivedBefore = c.received();
        const uint256_t etherBefore = uint256_t(chain_.Balance(own).toStdString());
        const uint256_t nonceBefore = Quantity(chain_.Call("eth_getTransactionCount", {own, "latest"}));
        velkor::test::Await(c.account->UpdateBalance());
        Prepare(c.account, c.available, recipient, c.amount, "ETH");
        const QString summaryFee = driver_.Label("summary_coin_txfee_label")->toolTip();
        // Every answer to the account's broadcasts is lost (the network stack sends a request
        // again once when its connection closes), until the node answers again.
        const size_t lostBefore = node.Lost().size();
        node.SetRule([&](const EthRpcForwarder::RawTransaction& tx) {
            return tx.from.compare(own, Qt::CaseInsensitive) == 0 ? EthRpcForwarder::Verdict::Lose
                                                                  : EthRpcForwarder::Verdict::Pass;
        });
        driver_.Button("summary_send_push_button")->click();
        ASSERT_TRUE(WaitUntil([&] { return !driver_.Busy(); }, 60000));
        node.SetRule(nullptr);
        const std::vector<QString> lostAll = node.Lost();
        const std::vector<QString> lostNow(lostAll.begin() + qsizetype(lostBefore), lostAll.end());
        ASSERT_FALSE(lostNow.empty());
        const QString lost = lostNow.front();
        EXPECT_EQ(std::count(lostNow.begin(), lostNow.end(), lost), std::ptrdiff_t(lostNow.size()));
        EXPECT_EQ(driver_.Step(), SendCoinsDialog::Summary);
        EXPECT_TRUE(driver_.Label("summary_error_label")->text().contains("did not answer in time"))
            << driver_.Label("summary_error_label")->text().toStdString();
        driver_.Grab("send_" + code + "_answer_lost");

        // Back is off: this Summary's transaction may be out, and no other is built for it.
        EXPECT_FALSE(driver_.Button("summary_back_push_button")->isEnabled());
        EXPECT_FALSE(driver_.Button("summary_back_push_button")->isVisible());
        driver_.Button("summary_back_push_button")->click();
        driver_.Button("amount_continue_push_button")->click();
        QApplication::processEvents();
        EXPECT_TRUE(WaitUntil([&] { return !driver_.Busy(); }, 60000));
        EXPECT_EQ(driver_.Step(), SendCoinsDialog::Summary);
        EXPECT_EQ(driver_.Label("summary_coin_txfee_label")->toolTip().toStdString(), summaryFee.toStdString());

        driver_.Button("summary_send_push_button")->click();
        ASSERT_TRUE(WaitUntil([&] { return driver_.Step() == SendCoinsDialog::Done && !driver_.Busy(); }, 60000))
            << driver_.Label("summary_error_label")->text().toStdString();
        EXPECT_EQ(driver_.Label("done_tx_ref_label")->toolTip().toLower().toStdString(), lost.toLower().toStdString());
        driver_.Close();

        // One transaction of the account, the lost one, and one payment.
        const QJsonObject receipt = chain_.WaitForReceipt(lost);
        ASSERT_EQ(receipt["status"].toString(), "0x1");
        EXPECT_EQ(Quantity(chain_.Call("eth_getTransactionCount", {own, "latest"})), nonceBefore + 1);
        EXPECT_EQ(Quantity(chain_.Call("eth_getTransactionCount", {own, "pending"})), nonceBefore + 1);
        EXPECT_EQ(c.received(), receivedBefore + c.paid);
        const uint256_t fee = Quantity(receipt["gasUsed"]) * Quantity(receipt["effectiveGasPrice"]);
        EXPECT_EQ(uint256_t(chain_.Balance(own).toStdString()),
                  etherBefore - fee - (c.account == eth ? c.paid : uint256_t(0)));
    }
}

// The token's gas is paid in ETH: an address with tokens but without ETH is told so at CONTINUE,
// with the fee and its ETH, and no Summary is offered.
TEST_F(SendCoinsDialogEthereum, ATokenSendWithoutEtherForGasIsRefusedBeforeTheSummary) {
    MakeAccounts({}, 0);
    const QString& own = own_;
    ASSERT_EQ(chain_.Balance(own), "0");

    OpenAndType(token_, "250 USDT", chain_.Accounts()[2].address, "1.5");
    driver_.Button("amount_continue_push_button")->click();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return !driver_.Busy() &&
                   (driver_.Label("amount_coin_error_label")->isVisible() || driver_.Step() != SendCoinsDialog::Amount);
        },
        60000));
    ASSERT_EQ(driver_.Step(), SendCoinsDialog::Amount);
    const QString said = driver_.Label("amount_coin_error_label")->text();
    EXPECT_TRUE(QRegularExpression("^The network fee of up to 0\\.0*[1-9][0-9]* ETH is paid in ETH, and this address "
                                   "holds 0 ETH\\. Add ETH to it first\\.$")
                    .match(said)
                    .hasMatch())
        << said.toStdString();
    EXPECT_FALSE(said.contains("more than the balance"));
    // The fee it quotes is the footer's.
    const QString footer = driver_.Label("amount_fee_coin_label")->text();
    EXPECT_TRUE(said.contains("up to " + footer + " is paid")) << said.toStdString() << " / " << footer.toStdString();
    driver_.Grab("send_USDT_no_ether_for_gas");
    EXPECT_EQ(Quantity(chain_.Call("eth_getTransactionCount", {own, "pending"})), uint256_t(0));
}

}  // namespace
