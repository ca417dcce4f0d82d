// The send dialog driven through its widgets over a Wallet whose BTC-like account runs against a
// local regtest chain: what the Summary shows is what arrives, SEND never sends twice, a refused
// broadcast can be tried again, and every refusal at CONTINUE is said next to its field. An
// account that cannot send says so and recovers in the open dialog; a broadcast whose dialog was
// closed still tells its outcome; long addresses and refusals neither widen nor shift the dialog.

#include "AccountWalletFixture.h"

#include "app/notifications/Informer.h"
#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/PaymentAddress.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/quotes/QuotesManager.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/common/HistoryRows.h"
#include "ui/history/HistoryPageWidget.h"
#include "ui/models/TransactionsHistoryTableModel.h"
#include "ui/send/SendCoinsDialog.h"
#include "SendDialogDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTranslator>

#include <gtest/gtest.h>

// CONTINUE builds the payment from the Electrum server's answers (outputs, fee rate): seconds on
// an idle machine, over half a minute when two cores run a dozen chain tests.
constexpr int kBuildWaitMs = 120000;

namespace {

using velkor::core::accounts::BitcoinAccount;
using velkor::test::ElectrumChain;
using velkor::test::WaitUntil;
using velkor::widgets::SendCoinsDialog;

constexpr qint64 kFunds = 1'000'000;

std::vector<std::string> Phrase() {
    std::vector<std::string> phrase(23, "abandon");
    phrase.push_back("art");
    return phrase;
}

std::string ForeignAddress(const std::string& hrp) {
    const QByteArray hash = velkor::test::TestKey::Random().PubKeyHash();
    return velkor::core::bitcoin::chain::EncodeSegwitAddress(
        hrp, 0, velkor::core::bitcoin::chain::Bytes(hash.begin(), hash.end()));
}

// A test network pay-to-public-key-hash address of a key nobody in the wallet holds.
std::string LegacyKeyHashAddress() {
    const QByteArray hash = velkor::test::TestKey::Random().PubKeyHash();
    velkor::core::bitcoin::chain::PaymentAddress address;
    address.version = velkor::core::bitcoin::chain::PaymentAddress::kTestnetKeyHash;
    std::copy(hash.begin(), hash.end(), address.hash.begin());
    return address.ToString();
}

// A taproot (witness version 1) address of this network: the longest form the account pays.
std::string TaprootAddress(const std::string& hrp) {
    const QByteArray key = velkor::test::TestKey::Random().PubKeyHash().repeated(2).left(32);
    return velkor::core::bitcoin::chain::EncodeSegwitAddress(hrp, 1,
                                                             velkor::core::bitcoin::chain::Bytes(key.begin(), key.end()));
}

// Every notification posted while it lives.
class PostedNotifications {
public:
    PostedNotifications() {
        connection_ = QObject::connect(&Informer::Instance(), &Informer::newMessage, &Informer::Instance(),
                                       [this](const Notification& posted) { posted_.push_back(posted); },
                                       Qt::DirectConnection);
    }
    ~PostedNotifications() { QObject::disconnect(connection_); }
    const std::vector<Notification>& All() const { return posted_; }
    std::string Texts() const {
        std::string texts;
        for (const Notification& each : posted_) {
            texts += std::to_string(each.level) + ": " + each.text.toStdString() + "\n";
        }
        return texts;
    }

private:
    QMetaObject::Connection connection_;
    std::vector<Notification> posted_;
};

// The texts of the dialog's labels that are shown, joined.
QString ShownTexts(QWidget& dialog) {
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisible()) {
            texts << label->text();
        }
    }
    return texts.join('\n');
}

// The words of the account's insides that once reached the user.
const QStringList kInternalTexts = {"Used addresses", "not known yet", "currency data", "Got error", "Got exception",
                                    "dynamic cast"};

struct Coin {
    ElectrumChain::Kind kind;
    std::string server;
    std::string code;
    std::string hrp;        // this network's
    std::string otherHrp;   // the other network's
    std::string otherCoin;  // another coin's address prefix on this network
};

class SendCoinsDialogChain : public ::testing::TestWithParam<Coin> {
protected:
    void SetUp() override {
        const Coin& coin = GetParam();
        chain_ = std::make_unique<ElectrumChain>(coin.kind);
        nlohmann::json config = velkor::test::ServersConfig(
            "testnet", {{coin.server, {chain_->ElectrumUrl().toString().toStdString()}}}, chain_->CaFile().toStdString());
        config["testnet"]["servers"][coin.server]["block-explorer"] = {{"be-url", "https://explorer.test/" + coin.code},
                                                                       {"tx-url", "/tx/"}};
        wallet_ = std::make_unique<velkor::test::AccountWallet>(Phrase(), config);
        auto type = coin.kind == ElectrumChain::Kind::Bitcoin ? velkor::core::coins::CoinType::Bitcoin
                                                               : velkor::core::coins::CoinType::Orvelle;
        account_ = &dynamic_cast<BitcoinAccount&>(wallet_->Account(type));
        window_.resize(1280, 720);
        Informer::Instance().Attach(&window_);
        window_.installEventFilter(&Informer::Instance());
        window_.show();
        Start(true);
        std::optional<std::string> current;
        ASSERT_TRUE(WaitUntil([&] { return (current = account_->GetCurrentAddress()).has_value(); }, 30000));
        own_ = *current;
        const auto program = velkor::core::bitcoin::chain::DecodeSegwitAddress(coin.hrp, own_);
        ASSERT_TRUE(program) << own_;
        const auto script =
            velkor::core::bitcoin::chain::Script::PayToWitness(program->version, program->program).GetBytes();
        chain_->FundScript(QByteArray(reinterpret_cast<const char*>(script.data()), qsizetype(script.size())), kFunds);
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto balance = velkor::test::Await(account_->UpdateBalance());
                return balance.confirmed == kFunds;
            },
            60000));
    }

    void TearDown() override {
        driver_.Close();
        Start(false);
        Informer::Instance().Clear();
        wallet_.reset();
        chain_.reset();
    }

    void Start(bool start) {
        auto& wallet = wallet_->GetWallet();
        if (GetParam().kind == ElectrumChain::Kind::Bitcoin) {
            start ? wallet.GetBitcoinObserver()->Start() : wallet.GetBitcoinObserver()->Stop();
        } else {
            start ? wallet.GetOrvelleObserver()->Start() : wallet.GetOrvelleObserver()->Stop();
        }
    }

    // Opens the dialog as the side bar does (without the modal loop) and waits for its data.
    SendCoinsDialog& Open(const QString& funds = QStringLiteral("0.01")) {
        driver_.Open(account_, &window_);
        const QString available = QStringLiteral("%1 %2").arg(funds, QString::fromStdString(GetParam().code));
        EXPECT_TRUE(WaitUntil([&] { return Label("amount_available_label")->text() == available && !Busy(); }, 30000))
            << Label("amount_available_label")->text().toStdString();
        // A dollar price, so the dollar rows have something to show.
        Q_EMIT velkor::core::quotes::QuotesManager::Instance()->QuotesRequestComplete(velkor::core::quotes::MarketInfo(
            GetParam().code + "/USD", {{"market_data", {{"regularMarketPrice", {{"raw", 50000.0}}}}}}));
        EXPECT_TRUE(WaitUntil([&] { return Edit("amount_equivalent_line_edit")->isEnabled(); }, 5000));
        return *dialog_;
    }

    template <typename T = QWidget>
    T* Child(const char* name) { return driver_.Child<T>(name); }
    QLabel* Label(const char* name) { return driver_.Label(name); }
    QLineEdit* Edit(const char* name) { return driver_.Edit(name); }
    QPushButton* Button(const char* name) { return driver_.Button(name); }
    bool Busy() { return driver_.Busy(); }
    int Step() { return driver_.Step(); }
    void Type(const std::string& address, const QString& amount) { driver_.Type(address, amount); }

    // Smallest units from a "<amount> <code>" label.
    qint64 Units(const QString& text) {
        const QString number = text.section(' ', 0, 0);
        return qRound64(number.toDouble() * 1e8);
    }

    void Grab(const QString& name) {
        driver_.Grab(QStringLiteral("send_%1_%2").arg(QString::fromStdString(GetParam().code), name));
    }

    std::unique_ptr<ElectrumChain> chain_;
    std::unique_ptr<velkor::test::AccountWallet> wallet_;
    BitcoinAccount* account_ = nullptr;
    std::string own_;
    QWidget window_;
    velkor::test::SendDialogDriver driver_;
    QPointer<SendCoinsDialog>& dialog_ = driver_.dialog_;
};

TEST_P(SendCoinsDialogChain, SendsExactlyTheSummaryOnceAndARefusedBroadcastCanBeTriedAgain) {
    Open();
    Grab("amount_empty");
    const std::string payee = ForeignAddress(GetParam().hrp);
    Type(payee, "0.004");
    // The estimate follows a second after typing.
    ASSERT_TRUE(WaitUntil([&] { return !Label("amount_fee_coin_label")->text().startsWith("0 "); }, 20000));
    EXPECT_EQ(Edit("amount_equivalent_line_edit")->text(), "200");
    Grab("amount_typed");
    Button("amount_continue_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return Step() == SendCoinsDialog::Summary && !Busy(); }, kBuildWaitMs));
    const QString code = QString::fromStdString(GetParam().code);
    EXPECT_EQ(Label("summary_coin_amount_label")->text(), "0.004 " + code);
    EXPECT_EQ(Label("summary_equivalent_amount_label")->text(), "$200");
    EXPECT_EQ(Child<QTextEdit>("summary_address_view")->toPlainText().toStdString(), payee);
    const qint64 fee = Units(Label("summary_coin_txfee_label")->text());
    EXPECT_GT(fee, 0);
    EXPECT_EQ(Units(Label("summary_coin_total_amount_label")->text()), 400'000 + fee);
    Grab("summary");

    // The server refuses the broadcast: the dialog says why and stays on the Summary.
    chain_->SetFaults(true, false);
    Button("summary_send_push_button")->click();
    // A second press while it broadcasts finds the page disabled.
    QTest::mouseClick(Button("summary_send_push_button"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !Busy(); }, 60000));
    EXPECT_EQ(Step(), SendCoinsDialog::Summary);
    EXPECT_TRUE(Label("summary_error_label")->isVisible());
    EXPECT_TRUE(Label("summary_error_label")->text().contains("refused")) << Label("summary_error_label")->text().toStdString();
    Grab("summary_refused");

    // Tried again, it sends the same transaction, and only once whatever the presses.
    chain_->SetFaults(false, false);
    Button("summary_send_push_button")->click();
    Button("summary_send_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return Step() == SendCoinsDialog::Done && !Busy(); }, 60000));
    Grab("done");
    const QString reference = Label("done_tx_ref_label")->text();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("href=\"(https://explorer\\.test/%1/tx/([0-9a-f]{64}))\"").arg(code))
            .match(reference);
    ASSERT_TRUE(match.hasMatch()) << reference.toStdString();
    const QString txid = match.captured(2);
    EXPECT_TRUE(Label("done_tx_info_label")->text().contains(">0.004</span> " + code)) << Label("done_tx_info_label")->text().toStdString();

    // The chain has it with the amount and the fee the Summary showed.
    velkor::test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    const QJsonObject tx = server.Result("blockchain.transaction.get", {txid, true}).toObject();
    qint64 paid = 0;
    qint64 outputs = 0;
    for (const QJsonValue& out : tx.value("vout").toArray()) {
        const qint64 sats = qRound64(out.toObject().value("value").toDouble() * 1e8);
        outputs += sats;
        const QJsonObject script = out.toObject().value("scriptPubKey").toObject();
        const QJsonArray addresses = script.value("addresses").toArray();
        if (script.value("address").toString().toStdString() == payee ||
            (!addresses.isEmpty() && addresses.first().toString().toStdString() == payee)) {
            paid += sats;
        }
    }
    EXPECT_EQ(paid, 400'000) << QJsonDocument(tx).toJson().toStdString();
    EXPECT_EQ(kFunds - outputs, fee);
    chain_->Mine(1);
    ASSERT_TRUE(WaitUntil(
        [&] { return velkor::test::Await(account_->UpdateBalance()).confirmed == uint256_t(kFunds - 400'000 - fee); },
        60000));

    // The history page lists the payment as sent, mined, to the payee.
    HistoryPageWidget page(&wallet_->GetWallet(), &window_);
    auto* model = page.TransactionsModel();
    const auto rowOfPayment = [&] { return velkor::test::RowOfTransaction(*model, txid); };
    ASSERT_TRUE(WaitUntil(
        [&] {
            const int row = rowOfPayment();
            if (row < 0 || !model->GetTransaction(row)->mined) {
                velkor::test::Await(account_->UpdateHistory());
                QApplication::processEvents();
            }
            return rowOfPayment() >= 0 && model->GetTransaction(rowOfPayment())->mined;
        },
        60000));
    using Model = velkor::models::TransactionsHistoryTableModel;
    const int row = rowOfPayment();
    EXPECT_EQ(model->GetTransaction(row)->direction, 1);
    EXPECT_EQ(model->index(row, Model::kAmountColumn).data().toString(), "0.004 " + code);
    EXPECT_EQ(model->index(row, Model::kAddressColumn).data().toString().toStdString(), payee);
}

// The payments the server's history holds for `address` (an address of this network).
int PaymentsTo(velkor::test::ElectrumTestClient& server, const BitcoinAccount& account, const std::string& address) {
    const auto scriptHash = account.GetAddressScriptHash(address);
    EXPECT_TRUE(scriptHash) << address;
    return static_cast<int>(
        server.Result("blockchain.scripthash.get_history", {QString::fromStdString(scriptHash.value_or(""))})
            .toArray()
            .size());
}

TEST_P(SendCoinsDialogChain, ASilentServerLeavesTheSameTransactionToSendAgainAndAClosedDialogSendsNothing) {
    velkor::test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    // Prepares a payment of 0.004 and answers the fee the Summary shows.
    const auto prepare = [&](const std::string& payee, const QString& funds) {
        Open(funds);
        Type(payee, "0.004");
        EXPECT_TRUE(WaitUntil([&] { return !Label("amount_fee_coin_label")->text().startsWith("0 "); }, 20000));
        Button("amount_continue_push_button")->click();
        EXPECT_TRUE(WaitUntil([&] { return Step() == SendCoinsDialog::Summary && !Busy(); }, kBuildWaitMs));
        return Units(Label("summary_coin_txfee_label")->text());
    };
    // The server reads the broadcast and never answers: the account's wait ends, the dialog says
    // so and keeps the transaction; sent again once the server answers, it is paid once.
    const std::string payee = ForeignAddress(GetParam().hrp);
    const qint64 fee = prepare(payee, "0.01");
    chain_->SetFaults(false, true);
    Button("summary_send_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return !Busy(); }, 60000));
    EXPECT_EQ(Step(), SendCoinsDialog::Summary);
    EXPECT_TRUE(Label("summary_error_label")->text().contains("did not answer in time"))
        << Label("summary_error_label")->text().toStdString();
    chain_->SetFaults(false, false);
    Button("summary_send_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return Step() == SendCoinsDialog::Done && !Busy(); }, 60000));
    EXPECT_EQ(PaymentsTo(server, *account_, payee), 1);
    driver_.Close();
    chain_->Mine(1);
    const qint64 left = kFunds - 400'000 - fee;
    ASSERT_TRUE(WaitUntil([&] { return velkor::test::Await(account_->UpdateBalance()).confirmed == uint256_t(left); },
                          60000));

    // Closed while its broadcast waits, the dialog is gone from the screen at once and deletes
    // itself when the wait ends; nothing is sent again.
    const std::string other = ForeignAddress(GetParam().hrp);
    QString funds = QString::number(double(left) / 1e8, 'f', 8);
    while (funds.endsWith('0')) {
        funds.chop(1);
    }
    prepare(other, funds);
    PostedNotifications posted;
    chain_->SetFaults(false, true);
    Button("summary_send_push_button")->click();
    dialog_->close();
    EXPECT_FALSE(dialog_.isNull());
    EXPECT_FALSE(dialog_->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return dialog_.isNull(); }, 60000));
    // The user hears that the payment may not have gone out, and of which payment.
    ASSERT_EQ(posted.All().size(), 1u) << posted.Texts();
    EXPECT_EQ(posted.All().front().level, 4);
    EXPECT_TRUE(posted.All().front().text.contains("0.004 " + QString::fromStdString(GetParam().code) + " to " +
                                                   QString::fromStdString(other) + " may not have gone out"))
        << posted.Texts();
    chain_->SetFaults(false, false);
    QTest::qWait(3000);
    EXPECT_EQ(PaymentsTo(server, *account_, other), 0);
}

TEST_P(SendCoinsDialogChain, EveryRefusalAtContinueIsSaidNextToItsField) {
    Open();
    const Coin& coin = GetParam();
    const QString code = QString::fromStdString(coin.code);
    struct Case {
        std::string name;
        std::string address;
        QString amount;
        bool address_field;  // else the amount field
        QString said;
        bool wait_fee = false;
        bool answer_no = false;
        QString shown;  // what the field holds after the typing, when not the typed text
    };
    const std::vector<Case> cases = {
        {"other network", ForeignAddress(coin.otherHrp), "0.001", true, "main network"},
        {"other coin", ForeignAddress(coin.otherCoin), "0.001", true,
         "This is an address for " + QString(code == "BTC" ? "ORV" : "BTC") + "; this account sends " + code + "."},
        {"mistyped", [&] {
             std::string a = ForeignAddress(coin.hrp);
             a.back() = a.back() == 'q' ? 'p' : 'q';
             return a;
         }(), "0.001", true, "not a valid " + code + " address"},
        {"empty address", "", "0.001", true, "Enter the address"},
        {"own address, answered no", own_, "0.001", true, "address of this account", false, true},
        {"zero", ForeignAddress(coin.hrp), "0.000", false, "above zero"},
        {"dust", ForeignAddress(coin.hrp), "0.00000293", false, "does not relay payments below 0.00000294 " + code},
        // A key hash output costs more to spend than a witness one, and so its limit is higher.
        {"dust to a key hash", LegacyKeyHashAddress(), "0.00000545", false,
         "does not relay payments below 0.00000546 " + code},
        {"above the balance", ForeignAddress(coin.hrp), "0.02", false, "more than the 0.01 " + code + " available"},
        {"above the balance less the fee", ForeignAddress(coin.hrp), "0.009999", false, "and the network fee", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(c.address, c.amount);
        ASSERT_EQ(Edit("amount_coin_line_edit")->text(), c.shown.isEmpty() ? c.amount : c.shown);
        if (c.wait_fee) {
            ASSERT_TRUE(WaitUntil([&] { return !Label("amount_fee_coin_label")->text().startsWith("0 "); }, 20000));
        }
        if (c.answer_no) {
            velkor::test::WhenModalRuns(dialog_, [] {
                QWidget* box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                box->findChild<QPushButton*>("red_push_button")->click();
            });
        }
        Button("amount_continue_push_button")->click();
        QApplication::processEvents();
        EXPECT_EQ(Step(), SendCoinsDialog::Amount);
        EXPECT_FALSE(Busy());
        QLabel* said = Label(c.address_field ? "amount_address_error_label" : "amount_coin_error_label");
        QLabel* quiet = Label(c.address_field ? "amount_coin_error_label" : "amount_address_error_label");
        EXPECT_TRUE(said->isVisible());
        EXPECT_TRUE(said->text().contains(c.said)) << said->text().toStdString();
        EXPECT_FALSE(quiet->isVisible()) << quiet->text().toStdString();
        if (c.name == "dust") {
            Grab("amount_refused");
        }
    }
    // In Persian, right to left.
    QTranslator persian;
    ASSERT_TRUE(persian.load(":/i18n/quorvex_fa_IR"));
    QApplication::installTranslator(&persian);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    Type(ForeignAddress(coin.hrp), "0.004");
    ASSERT_TRUE(WaitUntil([&] { return !Label("amount_fee_coin_label")->text().startsWith("0 "); }, 20000));
    Grab("fa_amount");
    Button("amount_continue_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return Step() == SendCoinsDialog::Summary && !Busy(); }, kBuildWaitMs));
    Grab("fa_summary");
    Button("summary_back_push_button")->click();
    EXPECT_EQ(Step(), SendCoinsDialog::Amount);
    EXPECT_TRUE(Label("summary_coin_amount_label")->text().isEmpty());
    QApplication::removeTranslator(&persian);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// The amount stands in the field as typed: what cannot be read is said next to it at once and
// CONTINUE stays off, never rewritten into another number; a typed comma is the decimal point.
// What was said of a field goes when that field changes.
TEST_P(SendCoinsDialogChain, AnAmountThatCannotBeReadIsSaidAsTypedAndEveryRefusalGoesWithItsText) {
    Open();
    const QString code = QString::fromStdString(GetParam().code);
    const std::string payee = ForeignAddress(GetParam().hrp);
    const struct {
        QString typed;
        QString shown;  // what the field holds
        QString said;   // empty: CONTINUE is on
    } cases[] = {
        {"-1", "-1", "Enter the amount without a sign, such as 0.5."},
        {"1e5", "1e5", "Enter the amount in plain digits, such as 0.5, without an exponent."},
        {"abc", "abc", "Enter the amount as a number, such as 0.5."},
        {".", ".", "Enter the amount as a number, such as 0.5."},
        {"0.001.5", "0.001.5", "Enter the amount as a number, such as 0.5."},
        {"0.123456789", "0.123456789", code + " has at most 8 digits after the decimal point."},
        {"0,004", "0.004", ""},
        {".004", ".004", ""},
        {"0.00400000", "0.00400000", ""},
    };
    QLabel* said = Label("amount_coin_error_label");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(payee, c.typed);
        EXPECT_EQ(Edit("amount_coin_line_edit")->text().toStdString(), c.shown.toStdString());
        EXPECT_EQ(Button("amount_continue_push_button")->isEnabled(), c.said.isEmpty());
        EXPECT_EQ(said->isVisible(), !c.said.isEmpty());
        EXPECT_EQ(said->text().toStdString(), c.said.toStdString());
        EXPECT_FALSE(Label("amount_address_error_label")->isVisible());
        if (c.typed == "1e5") {
            Grab("amount_unreadable");
        }
    }
    // A readable amount after an unreadable one: the reason goes, and CONTINUE takes it.
    Type(payee, "-1");
    ASSERT_TRUE(said->isVisible());
    Edit("amount_coin_line_edit")->selectAll();
    QTest::keyClicks(Edit("amount_coin_line_edit"), "0.004");
    EXPECT_FALSE(said->isVisible());
    EXPECT_TRUE(Button("amount_continue_push_button")->isEnabled());
    Button("amount_continue_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return Step() == SendCoinsDialog::Summary && !Busy(); }, kBuildWaitMs));
    EXPECT_EQ(Label("summary_coin_amount_label")->text().toStdString(), "0.004 " + GetParam().code);
    Button("summary_back_push_button")->click();

    // A refusal at CONTINUE stays until its own field changes, and only then.
    const struct {
        std::string address;
        QString amount;
        const char* field;
        const char* other;
    } refusals[] = {
        {ForeignAddress(GetParam().otherHrp), "0.001", "amount_address_line_edit", "amount_coin_line_edit"},
        {payee, "0.02", "amount_coin_line_edit", "amount_address_line_edit"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.field);
        Type(r.address, r.amount);
        Button("amount_continue_push_button")->click();
        QApplication::processEvents();
        const QString labelName = QString(r.field).replace("line_edit", "error_label");
        QLabel* error = Label(labelName.toLatin1().constData());
        ASSERT_TRUE(error->isVisible());
        const QString text = error->text();
        // The other field changing leaves it be.
        QTest::keyClick(Edit(r.other), Qt::Key_End);
        QTest::keyClick(Edit(r.other), Qt::Key_Backspace);
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->text().toStdString(), text.toStdString());
        QTest::keyClick(Edit(r.field), Qt::Key_End);
        QTest::keyClick(Edit(r.field), Qt::Key_Backspace);
        EXPECT_FALSE(error->isVisible()) << error->text().toStdString();
    }
}

TEST_P(SendCoinsDialogChain, AnOfflineAccountSaysSoAndTheOpenDialogRecoversWhenItIsBack) {
    PostedNotifications posted;
    Start(false);
    ASSERT_TRUE(WaitUntil([&] { return account_->GetConnectionState() == false; }, 30000));
    driver_.Open(account_, &window_);
    ASSERT_TRUE(WaitUntil([&] { return !Busy() && !Label("amount_state_label")->text().isEmpty(); }, 30000));
    EXPECT_TRUE(Label("amount_state_label")->text().contains("offline")) << Label("amount_state_label")->text().toStdString();
    const std::string payee = ForeignAddress(GetParam().hrp);
    Type(payee, "0.004");
    EXPECT_FALSE(Button("amount_continue_push_button")->isEnabled());
    // No fee of 0 while none can be estimated.
    EXPECT_FALSE(Label("amount_fee_coin_label")->text().startsWith("0 ")) << Label("amount_fee_coin_label")->text().toStdString();
    Grab("offline_typed");

    // Back online, the same dialog takes the balance and lets the payment go on.
    Start(true);
    const QString available = "0.01 " + QString::fromStdString(GetParam().code);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return Label("amount_state_label")->text().isEmpty() && Label("amount_available_label")->text() == available &&
                   Button("amount_continue_push_button")->isEnabled();
        },
        60000))
        << Label("amount_state_label")->text().toStdString() << " / " << Label("amount_available_label")->text().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !Label("amount_fee_coin_label")->text().startsWith("0 "); }, 20000));
    Button("amount_continue_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return Step() == SendCoinsDialog::Summary && !Busy(); }, kBuildWaitMs));
    EXPECT_EQ(Label("summary_coin_amount_label")->text(), "0.004 " + QString::fromStdString(GetParam().code));
    for (const Notification& each : posted.All()) {
        for (const QString& internal : kInternalTexts) {
            EXPECT_FALSE(each.text.contains(internal)) << posted.Texts();
        }
    }
}

TEST_P(SendCoinsDialogChain, ClosedWhileBroadcastingThePaymentStillReachesTheNotificationsAndTheHistory) {
    PostedNotifications posted;
    Open();
    const std::string payee = ForeignAddress(GetParam().hrp);
    Type(payee, "0.004");
    ASSERT_TRUE(WaitUntil([&] { return !Label("amount_fee_coin_label")->text().startsWith("0 "); }, 20000));
    Button("amount_continue_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return Step() == SendCoinsDialog::Summary && !Busy(); }, kBuildWaitMs));
    Button("summary_send_push_button")->click();
    ASSERT_TRUE(Busy());
    dialog_->close();
    ASSERT_TRUE(WaitUntil([&] { return dialog_.isNull(); }, 60000));
    // The outcome arrives as a notification once the server answered, with the transaction's id.
    const QString code = QString::fromStdString(GetParam().code);
    QString txid;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const Notification& each : posted.All()) {
                const QRegularExpressionMatch match =
                    QRegularExpression(QStringLiteral("^0\\.004 %1 sent to %2\\. Transaction: ([0-9a-f]{64})$")
                                           .arg(code, QString::fromStdString(payee)))
                        .match(each.text);
                if (each.level == 2 && match.hasMatch()) {
                    txid = match.captured(1);
                }
            }
            return !txid.isEmpty();
        },
        30000))
        << posted.Texts();
    velkor::test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    EXPECT_EQ(PaymentsTo(server, *account_, payee), 1);
    chain_->Mine(1);
    HistoryPageWidget page(&wallet_->GetWallet(), &window_);
    auto* model = page.TransactionsModel();
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (velkor::test::RowOfTransaction(*model, txid) < 0) {
                velkor::test::Await(account_->UpdateHistory());
                QApplication::processEvents();
            }
            return velkor::test::RowOfTransaction(*model, txid) >= 0;
        },
        60000));
    EXPECT_EQ(model->GetTransaction(velkor::test::RowOfTransaction(*model, txid))->direction, 1);
}

TEST_P(SendCoinsDialogChain, LongAddressesAndRefusalsNeitherWidenNorShiftTheDialog) {
    Open();
    // Where the widgets below the fields sit, in the dialog's frame.
    const auto top = [&](const char* name) { return Child(name)->mapTo(dialog_.data(), QPoint(0, 0)); };
    const QPoint amount = top("amount_coin_line_edit");
    const QPoint proceed = top("amount_continue_push_button");
    const QSize size = dialog_->size();
    ASSERT_EQ(size.width(), 430);
    const std::string taproot = TaprootAddress(GetParam().hrp);
    Type(taproot, "0.004");
    ASSERT_EQ(Edit("amount_address_line_edit")->text().toStdString(), taproot);
    QApplication::processEvents();
    EXPECT_EQ(dialog_->width(), 430);
    Grab("taproot");
    struct Case {
        std::string name;
        std::string address;
        QString amount;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"amount above the balance", taproot, "0.02", "amount_coin_error_label"},
        {"mistyped address", taproot.substr(0, taproot.size() - 1) + (taproot.back() == 'q' ? "p" : "q"), "0.004",
         "amount_address_error_label"},
        {"white space inside the address", taproot.substr(0, 12) + " " + taproot.substr(12), "0.004",
         "amount_address_error_label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(c.address, c.amount);
        Button("amount_continue_push_button")->click();
        QApplication::processEvents();
        ASSERT_TRUE(Label(c.label)->isVisible());
        EXPECT_EQ(dialog_->size(), size);
        EXPECT_EQ(top("amount_coin_line_edit"), amount);
        EXPECT_EQ(top("amount_continue_push_button"), proceed);
        if (c.label == std::string("amount_coin_error_label")) {
            Grab("error");
        }
    }
    // Copied from a message with white space around it: a space and a tab before, a line break
    // after. The address is taken without them.
    Type("", "0.004");
    QApplication::clipboard()->setText(QString::fromStdString(" \t" + taproot + "\r\n"));
    Edit("amount_address_line_edit")->paste();
    ASSERT_NE(Edit("amount_address_line_edit")->text().toStdString(), taproot);
    EXPECT_FALSE(Label("amount_address_error_label")->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return !Label("amount_fee_coin_label")->text().startsWith("0 "); }, 20000));
    Button("amount_continue_push_button")->click();
    ASSERT_TRUE(WaitUntil([&] { return Step() == SendCoinsDialog::Summary && !Busy(); }, kBuildWaitMs));
    EXPECT_EQ(dialog_->width(), 430);
    EXPECT_EQ(Child<QTextEdit>("summary_address_view")->toPlainText().toStdString(), taproot);
    Grab("taproot_summary");
}

// The warning about an own address runs a loop of its own; the dialog closed meanwhile is gone
// when the warning is answered, and nothing is prepared.
TEST_P(SendCoinsDialogChain, ClosedWhileItWarnsOfAnOwnAddressItGoesWithoutPreparingAnything) {
    Open();
    Type(own_, "0.001");
    bool answered = false;
    velkor::test::WhenModalRuns(&window_, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        dialog_->close();
        EXPECT_TRUE(WaitUntil([&] { return dialog_.isNull(); }, 30000));
        box->findChild<QPushButton*>("green_push_button")->click();
        answered = true;
    });
    Button("amount_continue_push_button")->click();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(dialog_.isNull());
}

TEST_P(SendCoinsDialogChain, AnAmountMessageFollowsTheFieldsAndQuotesTheFooterFee) {
    Open();
    const Coin& coin = GetParam();
    const QString code = QString::fromStdString(coin.code);
    const std::string payee = ForeignAddress(coin.hrp);
    QLabel* message = Label("amount_coin_error_label");

    // The message goes when the amount changes, also through the dollar field.
    Type(payee, "0.02");
    Button("amount_continue_push_button")->click();
    ASSERT_TRUE(message->isVisible());
    ASSERT_TRUE(message->text().contains("more than the 0.01 " + code + " available")) << message->text().toStdString();
    QLineEdit* dollars = Edit("amount_equivalent_line_edit");
    dollars->selectAll();
    QTest::keyClick(dollars, Qt::Key_Delete);
    QTest::keyClicks(dollars, "0");
    EXPECT_EQ(Edit("amount_coin_line_edit")->text().toDouble(), 0.0) << Edit("amount_coin_line_edit")->text().toStdString();
    EXPECT_FALSE(message->isVisible()) << message->text().toStdString();

    // The fee it quotes is the footer's.
    Type(payee, "0.009999");
    ASSERT_TRUE(WaitUntil([&] { return !Label("amount_fee_coin_label")->text().startsWith("0 "); }, 20000));
    Button("amount_continue_push_button")->click();
    ASSERT_TRUE(message->isVisible());
    const QString footer = Label("amount_fee_coin_label")->text();
    EXPECT_TRUE(message->text().contains("network fee of " + footer + " are more")) << message->text().toStdString()
                                                                                     << " / " << footer.toStdString();

    // More coins arrive: the message is worked out again from the new balance, and goes.
    const auto program = velkor::core::bitcoin::chain::DecodeSegwitAddress(coin.hrp, own_);
    ASSERT_TRUE(program);
    const auto script = velkor::core::bitcoin::chain::Script::PayToWitness(program->version, program->program).GetBytes();
    chain_->FundScript(QByteArray(reinterpret_cast<const char*>(script.data()), qsizetype(script.size())), kFunds);
    ASSERT_TRUE(WaitUntil([&] { return Label("amount_available_label")->text() == "0.02 " + code; }, 60000))
        << Label("amount_available_label")->text().toStdString();
    EXPECT_FALSE(message->isVisible()) << message->text().toStdString();
    EXPECT_EQ(Edit("amount_coin_line_edit")->text(), "0.009999");
    EXPECT_TRUE(Button("amount_continue_push_button")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(BtcLike, SendCoinsDialogChain,
                         ::testing::Values(Coin{ElectrumChain::Kind::Bitcoin, "bitcoin", "BTC", "tb", "bc", "torv"},
                                           Coin{ElectrumChain::Kind::Orvelle, "orvelle", "ORV", "torv", "orv", "tb"}),
                         [](const auto& info) { return info.param.code; });

// An account whose network has no server configured: the dialog says it is offline, keeps
// CONTINUE off, and neither pops a box nor names the account's insides.
TEST(SendCoinsDialogOffline, AnAccountWithoutAServerSaysItIsOfflineAndPopsNothing) {
    const nlohmann::json config = {{"common", {{"net-type", "testnet"}}},
                                   {"testnet", {{"servers", {{"bitcoin", {{"nodes", nlohmann::json::array()}}}}}}}};
    velkor::test::AccountWallet wallet(Phrase(), config);
    auto& account = dynamic_cast<BitcoinAccount&>(wallet.Account(velkor::core::coins::CoinType::Bitcoin));
    QWidget window;
    window.resize(1280, 720);
    Informer::Instance().Attach(&window);
    window.installEventFilter(&Informer::Instance());
    window.show();
    PostedNotifications posted;
    velkor::test::SendDialogDriver driver;
    driver.Open(&account, &window);
    ASSERT_TRUE(WaitUntil([&] { return !driver.Busy(); }, 30000));
    driver.Type(ForeignAddress("tb"), "0.001");
    QTest::qWait(2000);
    EXPECT_FALSE(driver.Button("amount_continue_push_button")->isEnabled());
    driver.Button("amount_continue_push_button")->click();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(posted.All().empty()) << posted.Texts();
    const QString shown = ShownTexts(*driver.dialog_);
    for (const QString& internal : kInternalTexts) {
        EXPECT_FALSE(shown.contains(internal)) << shown.toStdString();
    }
    QLabel* state = driver.dialog_->findChild<QLabel*>("amount_state_label");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->isVisible());
    EXPECT_TRUE(state->text().contains("offline")) << state->text().toStdString();
    // Nothing is known of its balance or fee: neither shows as 0.
    EXPECT_FALSE(driver.Label("amount_available_label")->text().startsWith("0")) << driver.Label("amount_available_label")->text().toStdString();
    EXPECT_FALSE(driver.Label("amount_fee_coin_label")->text().startsWith("0")) << driver.Label("amount_fee_coin_label")->text().toStdString();
    EXPECT_EQ(driver.dialog_->width(), 430);
    driver.Grab("send_BTC_offline");
    driver.Close();
    Informer::Instance().Clear();
}

}  // namespace

namespace {

// Another coin's address typed or pasted into an account's address field stays whole, and the field
// says whose address it is; text that cannot begin an address of the coin is said at once too.
TEST(SendCoinsDialogOffline, AnAddressTypedOrPastedStaysWholeAndAnotherCoinsAddressIsNamed) {
    const nlohmann::json config = {{"common", {{"net-type", "testnet"}}},
                                   {"testnet", {{"servers", {{"bitcoin", {{"nodes", nlohmann::json::array()}}}}}}}};
    velkor::test::AccountWallet wallet(Phrase(), config);
    QWidget window;
    window.resize(1280, 720);
    window.show();
    const std::string btc = ForeignAddress("tb");
    const std::string orv = ForeignAddress("torv");
    const std::string eth = "0x52908400098527886E0F7030069857D2E4169EE7";
    const std::string xmr = "4" + std::string(94, 'A');
    using velkor::core::coins::CoinType;
    const struct {
        CoinType account;
        std::string text;
        QString said;  // empty: nothing is said of it while it is typed
    } cases[] = {
        {CoinType::Ethereum, btc, "This is an address for BTC; this account sends ETH."},
        {CoinType::Ethereum, orv, "This is an address for ORV; this account sends ETH."},
        {CoinType::Ethereum, xmr, "This is an address for XMR; this account sends ETH."},
        {CoinType::Ethereum, eth, QString()},
        {CoinType::Ethereum, "0x12g4", "This is not a valid ETH address, or it is mistyped."},
        // White space at the ends is no part of an address; inside one it is.
        {CoinType::Ethereum, "  " + eth + " ", QString()},
        {CoinType::Ethereum, eth.substr(0, 10) + " " + eth.substr(10), "This is not a valid ETH address, or it is mistyped."},
        {CoinType::Bitcoin, " " + btc + "  ", QString()},
        {CoinType::Bitcoin, orv, "This is an address for ORV; this account sends BTC."},
        {CoinType::Bitcoin, eth, "This is an address for ETH; this account sends BTC."},
        {CoinType::Bitcoin, btc, QString()},
        {CoinType::Bitcoin, "tb1q-", "This is not a valid BTC address, or it is mistyped."},
        {CoinType::Orvelle, btc, "This is an address for BTC; this account sends ORV."},
        {CoinType::Orvelle, xmr, "This is an address for XMR; this account sends ORV."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " into the account of type " + std::to_string(static_cast<int>(c.account)));
        velkor::test::SendDialogDriver driver;
        driver.Open(&wallet.Account(c.account), &window);
        ASSERT_TRUE(WaitUntil([&] { return !driver.Busy(); }, 30000));
        QLineEdit* field = driver.Edit("amount_address_line_edit");
        QLabel* said = driver.Label("amount_address_error_label");
        // Typed key by key, as a user does.
        QTest::keyClicks(field, QString::fromStdString(c.text));
        EXPECT_EQ(field->text().toStdString(), c.text);
        EXPECT_EQ(said->isVisibleTo(driver.dialog_), !c.said.isEmpty());
        EXPECT_EQ(said->text(), c.said);
        // Pasted over what stands there.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        EXPECT_TRUE(said->text().isEmpty());
        QApplication::clipboard()->setText(QString::fromStdString(c.text));
        field->paste();
        EXPECT_EQ(field->text().toStdString(), c.text);
        EXPECT_EQ(said->text(), c.said);
        if (c.account == CoinType::Ethereum && c.text == btc) {
            driver.Grab("send_ETH_btc_address");
        }
        driver.Close();
    }
}

}  // namespace
