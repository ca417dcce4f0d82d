#include "ui/common/SwapRecords.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"

#include "app/languages/Languages.h"
#include "app/notifications/Informer.h"
#include "common/FastWalletKey.h"
#include "core/coins/Coin.h"
#include "core/orders/LimitOrder.h"
#include "core/quotes/MarketInfo.h"
#include "core/trades/ITrade.h"
#include "ui/exchange/ExchangePageWidget.h"
#include "ui/exchange/ExchangeTradePage.h"
#include "ui/overlays/LockScreen.h"
#include "ui/views/SwapWidget.h"
#include "ui/views/SwapsTableView.h"
#include "ui/widgets/InputLineEdit.h"
#include "ui/widgets/PriceWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

using velkor::core::Balance;
using velkor::test::TestAccount;
using velkor::test::TestWallet;
using velkor::test::WaitUntil;
using velkor::widgets::InputLineEdit;
using velkor::widgets::PriceWidget;

namespace {

velkor::core::quotes::MarketInfo Quote(const std::string& symbol, double price) {
    return velkor::core::quotes::MarketInfo(
        symbol, nlohmann::json{{"market_data", {{"regularMarketPrice", {{"raw", price}}}}}});
}

// A page on a wallet without the relay, with XMR, BTC, ETH and USDT accounts.
struct Page {
    TestWallet w;
    TestAccount* xmr = w.Add("XMR");
    TestAccount* btc = w.Add("BTC");
    TestAccount* eth = w.Add("ETH");
    TestAccount* usdt = w.Add("USDT", true);
    ExchangePageWidget container{w.wallet.get(), &w.window};
    ExchangeTradePage* page = container.GetTradePage();

    Page() { container.resize(w.window.size()); }

    template <typename T>
    T* Child(const char* name) const {
        T* child = page->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QComboBox* Pairs() const { return Child<QComboBox>("currency_combo_box"); }
    void Select(const QString& pair) {
        const int index = Pairs()->findText(pair);
        ASSERT_GE(index, 0) << pair.toStdString();
        Pairs()->setCurrentIndex(index);
    }
    // Sets the balance in smallest units and waits until the page shows `shown`. The pair change
    // asks the accounts for their balance too, and that answer may come later with the old one.
    void Fund(TestAccount* account, uint64_t units, const char* label, const QString& shown) {
        bool arrived = false;
        for (int attempt = 0; attempt < 5 && !arrived; ++attempt) {
            account->EmitBalanceFromPool(Balance{units, 0});
            arrived = WaitUntil([&] { return Child<QLabel>(label)->text() == shown; }, 2000);
        }
        ASSERT_TRUE(arrived) << label;
    }
    std::optional<std::string> BuyError() const {
        std::optional<std::string> error;
        page->ValidateBuyForm(error);
        return error;
    }
};

}  // namespace

TEST(ExchangeTradePage, ListsTheWalletsPairsInTheFixedOrderOnceEach) {
    Page p;
    QStringList shown;
    for (int i = 0; i < p.Pairs()->count(); ++i) {
        shown << p.Pairs()->itemText(i);
    }
    EXPECT_EQ(shown, (QStringList{"BTC/USDT", "ETH/USDT", "ETH/BTC", "XMR/USDT", "XMR/BTC", "XMR/ETH"}));
    EXPECT_EQ(p.Pairs()->currentIndex(), 0);
    EXPECT_EQ(p.Child<QPushButton>("buy_push_button")->text(), "BUY BTC");
    EXPECT_EQ(p.Child<QStackedWidget>("active_orders_stacked_widget")->currentIndex(), 0);
    // The price group levels and lot sizes of the pair are offered.
    EXPECT_GT(p.Child<QComboBox>("order_book_price_group_level_combo_box")->count(), 0);
    EXPECT_EQ(p.Child<QComboBox>("buy_lot_size_combo_box")->itemText(0), "Optimized");
    EXPECT_FALSE(p.Child<QPushButton>("buy_push_button")->isEnabled());
}

TEST(ExchangeTradePage, TheFormsValidateAmountsAgainstMinimaAndTheSpendableBalance) {
    Page p;
    p.Select("XMR/BTC");
    p.Fund(p.btc, 100000, "buy_available_balance_label", "0.00100000");
    p.Fund(p.xmr, 500000000000ULL, "sell_available_balance_label", "0.50000000");
    auto* price = p.Child<PriceWidget>("buy_price_edit");
    auto* amount = p.Child<InputLineEdit>("buy_amount_line_edit");
    auto* total = p.Child<InputLineEdit>("buy_total_line_edit");
    EXPECT_EQ(price->GetSpotPriceText(), "pending...");
    EXPECT_EQ(p.BuyError(), "Enter a valid limit price");

    price->SetLimitPriceText("0.005");
    amount->setText("0.001");
    EXPECT_EQ(total->text(), "0.000005");
    EXPECT_EQ(p.BuyError(), "Below the minimum order of 0.01 XMR");
    amount->setText("1");
    EXPECT_EQ(total->text(), "0.005");
    EXPECT_EQ(p.BuyError(), "Above your balance of 0.001 BTC");
    EXPECT_FALSE(p.Child<QPushButton>("buy_push_button")->isEnabled());

    // Clicking BUY on an invalid form says why.
    QSignalSpy banners(&Informer::Instance(), &Informer::newMessage);
    p.Child<QPushButton>("buy_push_button")->setEnabled(true);
    p.Child<QPushButton>("buy_push_button")->click();
    ASSERT_EQ(banners.count(), 1);
    EXPECT_EQ(banners.at(0).at(0).value<Notification>().text, "Above your balance of 0.001 BTC");
    p.Child<InputLineEdit>("sell_amount_line_edit")->setText("0.001");
    QTest::qWait(300);
    velkor::test::GrabForReview(p.w.window, "trade-page-form-errors");

    amount->setText("0.2");
    EXPECT_EQ(p.BuyError(), std::nullopt);
    EXPECT_TRUE(p.Child<QPushButton>("buy_push_button")->isEnabled());

    // Selling more XMR than the account holds fails the same way.
    p.Child<PriceWidget>("sell_price_edit")->SetLimitPriceText("0.005");
    p.Child<InputLineEdit>("sell_amount_line_edit")->setText("0.6");
    std::optional<std::string> error;
    EXPECT_FALSE(p.page->ValidateSellForm(error));
    EXPECT_EQ(error, "Above your balance of 0.5 XMR");
}

// What a form offers and checks an order against is what the account can spend now, read as the
// side bar reads it: this wallet's unmined sends are taken off, and neither others' unmined
// payments, nor a Monero change still locked, nor an Ethereum account's pending state (which is
// its whole balance) a second time count as spendable.
TEST(ExchangeTradePage, TheFormsOfferWhatTheAccountCanSpendNowAsTheSideBarShowsIt) {
    struct Case {
        const char* what;
        const char* pair;
        TestAccount* Page::*account;
        Balance balance;
        const char* shown;  // the sell side's available balance
        const char* price;
        const char* amount;  // sold: one above what can be spent
        const char* reason;
    };
    const Case cases[] = {
        {"BTC after its own unmined send", "BTC/USDT", &Page::btc, Balance{100000000, -30002000, 0}, "0.69998000",
         "100000", "0.7", "Above your balance of 0.69998 BTC"},
        {"BTC with another's unmined payment", "BTC/USDT", &Page::btc, Balance{50000000, 30000000, 30000000},
         "0.50000000", "100000", "0.6", "Above your balance of 0.5 BTC"},
        {"ETH at the latest block and the pending state", "ETH/BTC", &Page::eth,
         Balance{5000000000000000000ULL, int256_t(5000000000000000000ULL), 0}, "5.00000000", "0.05", "6",
         "Above your balance of 5 ETH"},
        {"XMR with its change locked", "XMR/BTC", &Page::xmr, Balance{1000000000000ULL, 500000000000LL, 0},
         "1.00000000", "0.005", "1.2", "Above your balance of 1 XMR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.Select(c.pair);
        auto* label = p.Child<QLabel>("sell_available_balance_label");
        bool arrived = false;
        for (int attempt = 0; attempt < 5 && !arrived; ++attempt) {
            (p.*c.account)->EmitBalanceFromPool(c.balance);
            arrived = WaitUntil([&] { return label->text() == c.shown; }, 2000);
        }
        EXPECT_TRUE(arrived) << "shown " << label->text().toStdString();
        p.Child<PriceWidget>("sell_price_edit")->SetLimitPriceText(c.price);
        p.Child<InputLineEdit>("sell_amount_line_edit")->setText(c.amount);
        std::optional<std::string> error;
        EXPECT_FALSE(p.page->ValidateSellForm(error));
        EXPECT_EQ(error, std::optional<std::string>(c.reason));
    }
}

// Each side shows the balance of its own paying coin once that account has answered, whatever the
// other account of the pair does; a balance no read has brought is shown as missing, never as the
// amount the side showed for the pair before.
// What a user types stays as typed, and a form whose order cannot go says why under the amount,
// on the grey button's tool tip too. An amount below the pair's minimum order or above the balance
// names that minimum or balance; a text the form cannot read is refused, never rewritten into
// another amount.
TEST(ExchangeTradePage, EachFormSaysUnderItsAmountWhyItsOrderCannotGoAndKeepsWhatWasTyped) {
    Page p;
    p.w.window.show();
    p.Select("XMR/BTC");
    p.Fund(p.btc, 100000, "buy_available_balance_label", "0.00100000");
    p.Fund(p.xmr, 500000000000ULL, "sell_available_balance_label", "0.50000000");
    struct Case {
        const char* side;
        const char* price;  // typed into the limit price; empty leaves it empty
        const char* typed;
        const char* shown;   // the amount field afterwards
        const char* reason;  // under the amount and on the button; empty when the order can go
        bool aboutAmount;    // the amount's box is marked
    };
    const Case cases[] = {
        {"sell", "0.005", "0.05", "0.05", "", false},
        {"sell", "0.005", "0,05", "0.05", "", false},  // a decimal comma is the point
        {"sell", "0.005", "0.005", "0.005", "Below the minimum order of 0.01 XMR", true},
        {"sell", "0.005", "0.6", "0.6", "Above your balance of 0.5 XMR", true},
        {"sell", "0.005", "0.015", "0.015", "Not a whole number of lots: use a multiple of 0.01 XMR", true},
        {"sell", "0.005", "0.05 XMR", "0.05 XMR",
         "Cannot read \"0.05 XMR\" as an amount: use digits and one point, such as 0.05", true},
        {"sell", "0.005", "1e-2", "1e-2", "Cannot read \"1e-2\" as an amount: use digits and one point, such as 0.05",
         true},
        {"sell", "0.005", "0.1.2", "0.1.2",
         "Cannot read \"0.1.2\" as an amount: use digits and one point, such as 0.05", true},
        // A pasted address is kept whole and quoted by its start.
        {"sell", "0.005", "0x8ba1f109551bD432803012645Ac136ddd64DBA72", "0x8ba1f109551bD432803012645Ac136ddd64DBA72",
         "Cannot read \"0x8ba1f109551bD43280301\u2026\" as an amount: use digits and one point, such as 0.05", true},
        {"sell", "", "0.05", "0.05", "Enter a valid limit price", false},
        {"buy", "0.005", "0.3", "0.3", "Above your balance of 0.001 BTC", true},
        {"buy", "0.005", "0.12", "0.12", "", false},
        {"buy", "0.0001", "0.05", "0.05", "The total is below the minimum of 0.00001 BTC", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " " + c.typed);
        const std::string side = c.side;
        auto* price = p.Child<PriceWidget>((side + "_price_edit").c_str())->findChild<QLineEdit*>("limit_price_line_edit");
        auto* amount = p.Child<InputLineEdit>((side + "_amount_line_edit").c_str());
        auto* reason = p.Child<QLabel>((side + "_reason_label").c_str());
        auto* action = p.Child<QPushButton>((side + "_push_button").c_str());
        ASSERT_NE(price, nullptr);
        price->clear();
        amount->clear();
        QTest::keyClicks(price, c.price);
        QTest::keyClicks(amount, c.typed);
        EXPECT_EQ(amount->text().toStdString(), c.shown);
        EXPECT_EQ(action->isEnabled(), std::string(c.reason).empty());
        EXPECT_EQ(action->toolTip().toStdString(), c.reason);
        EXPECT_EQ(reason->text().toStdString(), c.reason);
        EXPECT_EQ(reason->isVisible(), !std::string(c.reason).empty());
        EXPECT_EQ(amount->parentWidget()->property("refused").toBool(), c.aboutAmount);
        if (!std::string(c.reason).empty()) {
            QTest::qWait(20);
            velkor::test::GrabForReview(
                *p.Child<QWidget>("input_widgets"),
                QStringLiteral("trade-form-reason-%1-%2").arg(c.side, QString(c.typed).replace(' ', '_')));
        }
    }
    // An emptied amount takes the line away: an untouched form is not refused, only not filled in.
    auto* amount = p.Child<InputLineEdit>("sell_amount_line_edit");
    amount->selectAll();
    QTest::keyClick(amount, Qt::Key_Delete);
    EXPECT_TRUE(amount->text().isEmpty());
    EXPECT_FALSE(p.Child<QLabel>("sell_reason_label")->isVisible());
    EXPECT_FALSE(amount->parentWidget()->property("refused").toBool());
    EXPECT_FALSE(p.Child<QPushButton>("sell_push_button")->isEnabled());
}

TEST(ExchangeTradePage, EachAvailableAmountIsOfItsOwnCoinAndAnUnknownOneIsShownAsMissing) {
    Page p;
    p.eth->SetFailure(std::make_exception_ptr(std::runtime_error("the server does not answer")));
    p.Select("XMR/BTC");
    p.Fund(p.btc, 100000, "buy_available_balance_label", "0.00100000");
    p.Fund(p.xmr, 500000000000ULL, "sell_available_balance_label", "0.50000000");

    p.Select("ETH/BTC");
    QTest::qWait(200);  // the balance reads the change asks for answer, or fail
    EXPECT_EQ(p.Child<QLabel>("sell_available_balance_code_label")->text(), "ETH");
    EXPECT_EQ(p.Child<QLabel>("sell_available_balance_label")->text(), "-");
    EXPECT_EQ(p.Child<QLabel>("sell_available_balance_label")->toolTip(), "The ETH balance is not known yet");
    EXPECT_EQ(p.Child<QLabel>("buy_available_balance_code_label")->text(), "BTC");
    EXPECT_EQ(p.Child<QLabel>("buy_available_balance_label")->text(), "0.00100000");
}

TEST(ExchangeTradePage, PercentagesFillTheAmountAndLotSizesCutIt) {
    Page p;
    p.Select("XMR/BTC");
    p.Fund(p.xmr, 2000000000000ULL, "sell_available_balance_label", "2.00000000");
    p.Fund(p.btc, 100000, "buy_available_balance_label", "0.00100000");
    auto* amount = p.Child<InputLineEdit>("sell_amount_line_edit");
    p.Child<PriceWidget>("sell_price_edit")->SetLimitPriceText("0.005");
    p.Child<QPushButton>("sell_50_percents_push_button")->click();
    EXPECT_EQ(amount->text(), "1");
    EXPECT_TRUE(p.Child<QPushButton>("sell_50_percents_push_button")->isChecked());
    EXPECT_EQ(p.Child<InputLineEdit>("sell_total_line_edit")->text(), "0.005");

    // Typing clears the percentage; a lot size cuts the amount to whole lots.
    amount->setText("0.35");
    EXPECT_FALSE(p.Child<QPushButton>("sell_50_percents_push_button")->isChecked());
    auto* lots = p.Child<QComboBox>("sell_lot_size_combo_box");
    lots->setCurrentIndex(lots->findText("0.1"));
    EXPECT_EQ(amount->text(), "0.3");
    amount->setText("0.05");
    lots->setCurrentIndex(lots->findText("0.1"));
    EXPECT_TRUE(amount->text().isEmpty());

    // The buy form divides the quote balance by the price: 0.001 BTC at 0.005 is 0.2 XMR.
    p.Child<PriceWidget>("buy_price_edit")->SetLimitPriceText("0.005");
    p.Child<QPushButton>("buy_75_percents_push_button")->click();
    EXPECT_EQ(p.Child<InputLineEdit>("buy_amount_line_edit")->text(), "0.15");

    // A cut to a small lot is written in plain digits, as the form reads amounts; text the form
    // cannot read stays as it is.
    p.Select("BTC/USDT");
    auto* btc = p.Child<InputLineEdit>("sell_amount_line_edit");
    auto* btcLots = p.Child<QComboBox>("sell_lot_size_combo_box");
    btc->setText("0.000035");
    btcLots->setCurrentIndex(btcLots->findText("0.00001"));
    EXPECT_EQ(btc->text(), "0.00003");
    btc->setText("3e-5");
    btcLots->setCurrentIndex(btcLots->findText("0.0001"));
    EXPECT_EQ(btc->text(), "3e-5");
}

TEST(ExchangeTradePage, AllWithoutAKnownFeeRefusesAtOnceNamingTheServerThatCannotBeReached) {
    Page p;
    p.Select("XMR/BTC");
    p.Fund(p.xmr, 2000000000000ULL, "sell_available_balance_label", "2.00000000");
    p.Child<PriceWidget>("sell_price_edit")->SetLimitPriceText("0.005");
    QSignalSpy told(&Informer::Instance(), &Informer::newMessage);
    auto* all = p.Child<QPushButton>("sell_100_percents_push_button");
    const auto click = [&] {
        QElapsedTimer clock;
        clock.start();
        all->click();
        // The refusal comes at once: no fee wait on the GUI thread.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_FALSE(all->isChecked());
        EXPECT_TRUE(p.Child<InputLineEdit>("sell_amount_line_edit")->text().isEmpty());
        return told.isEmpty() ? QString() : told.takeLast().at(0).value<Notification>().text;
    };

    // No server known to be away: the estimate is still to come.
    EXPECT_EQ(click(), "The network fee is still being estimated: try again in a moment");

    p.btc->SetConnection(false, "Bitcoin service: socket error - ConnectionRefusedError");
    p.xmr->SetConnection(true);
    EXPECT_EQ(click(), "The network fee is unknown: the BTC server cannot be reached "
                       "(Bitcoin service: socket error - ConnectionRefusedError)");
}

TEST(ExchangeTradePage, TheRateComesFromTheDollarQuotesAndANonFiniteRateIsNoRate) {
    Page p;
    p.Select("XMR/USDT");
    EXPECT_EQ(p.page->GetRate("XMR", "USDT"), 0);
    p.page->OnMarketInfoReceived(Quote("XMR/USD", 150));
    EXPECT_EQ(p.page->GetRate("XMR", "USDT"), 0);  // one quote alone gives no rate
    p.page->OnMarketInfoReceived(Quote("USDT/USD", 1));
    EXPECT_EQ(p.page->GetRate("XMR", "USDT"), 150);
    auto* buyPrice = p.Child<PriceWidget>("buy_price_edit");
    EXPECT_EQ(buyPrice->GetSpotPriceText().toDouble(), 150);
    EXPECT_EQ(buyPrice->GetLimitPriceText().toDouble(), 150);
    EXPECT_FALSE(p.Child<QPushButton>("order_book_fair_market_price_push_button")->text().isEmpty());

    // A quote coin worth nothing would make the rate infinite: the page shows no price at all.
    p.page->OnMarketInfoReceived(Quote("USDT/USD", 0));
    EXPECT_EQ(p.page->GetRate("XMR", "USDT"), 0);
    EXPECT_EQ(buyPrice->GetSpotPriceText(), "pending...");
    EXPECT_TRUE(buyPrice->GetLimitPriceText().isEmpty());
    EXPECT_TRUE(p.Child<QPushButton>("order_book_fair_market_price_push_button")->text().isEmpty());
    std::string price;
    std::string factor;
    buyPrice->SetMode(PriceWidget::Floating);
    EXPECT_FALSE(p.page->GetPriceAndFactor(buyPrice, price, factor));
}

TEST(ExchangeTradePage, ALanguageChangeTranslatesTheFormsAndSetsThePairTextsAgain) {
    Page p;
    p.Select("XMR/BTC");
    auto* amount = p.Child<InputLineEdit>("buy_amount_line_edit");
    amount->setText("1");
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "de_DE"));
    QApplication::processEvents();
    EXPECT_EQ(p.container.findChild<QPushButton*>("btnTrade")->text(), "HANDEL");
    EXPECT_EQ(p.Child<QLabel>("order_book_widget_label")->text(), "ORDERBUCH");
    EXPECT_EQ(p.Child<QPushButton>("buy_push_button")->text(), "XMR KAUFEN");
    EXPECT_EQ(amount->placeholderText(), "min. 0.01");
    EXPECT_TRUE(amount->text().isEmpty());  // typed amounts go with the language change
    EXPECT_EQ(p.Child<QLabel>("buy_amount_code_label")->text(), "XMR");
    EXPECT_EQ(p.Child<QComboBox>("buy_lot_size_combo_box")->itemText(0), "Optimized");
    EXPECT_EQ(p.Child<QPushButton>("fixedButton")->text(), "Fest");
    velkor::test::GrabForReview(p.w.window, "trade-page-de");
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "en_US"));
    QApplication::processEvents();
    EXPECT_EQ(p.Child<QPushButton>("buy_push_button")->text(), "BUY XMR");
}

TEST(ExchangeTradePage, OrdersTheBalanceNoLongerCoversAreWithdrawnSmallestFirst) {
    using velkor::core::orders::OrderOperation;
    const auto sells = [](std::vector<const char*> amounts) {
        velkor::core::orders::Orders orders;
        for (const char* amount : amounts) {
            const float100_t value = velkor::utils::ParseFloat100(amount);
            orders.push_back(std::make_shared<velkor::core::orders::LimitOrder>(
                OrderOperation::Sell, std::string("id") + amount + std::to_string(orders.size()),
                velkor::core::orders::OrderAsset("x", "XMR", value, value, 1),
                velkor::core::orders::OrderAsset("b", "BTC", 1, 1, 0), 1, velkor::core::orders::OrderMaker(), 1));
        }
        return orders;
    };
    const auto amounts = [](const velkor::core::orders::Orders& orders) {
        std::vector<std::string> texts;
        for (const auto& order : orders) {
            texts.push_back(velkor::utils::ToString(order->GetAlphaAsset().current_amount));
        }
        return texts;
    };
    struct Case {
        std::vector<const char*> spent;
        const char* available;
        std::vector<std::string> withdrawn;
    } cases[] = {
        {{"5", "1", "2"}, "6.5", {"1", "2"}},  // after 1 the rest is 7, after 2 it is 5
        {{"3", "3"}, "2", {"3", "3"}},         // the rest after the first, 3, is still above 2
        {{"2", "4"}, "6", {}},                 // the sum fits exactly
        {{"4"}, "0", {"4"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(amounts(ExchangeTradePage::OrdersBeyondBalance(sells(c.spent), velkor::utils::ParseFloat100(c.available))),
                  c.withdrawn)
            << c.available;
    }
}

namespace {

// Counts the events of some types a widget gets.
struct EventCounter : QObject {
    std::map<QEvent::Type, int> counts;
    bool eventFilter(QObject* watched, QEvent* event) override {
        ++counts[event->type()];
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

TEST(ExchangeTradePage, ABalanceReadThatChangesNoFormLeavesTheButtonsAlone) {
    Page p;
    p.w.window.show();
    p.Select("XMR/BTC");
    p.Fund(p.btc, 100000, "buy_available_balance_label", "0.00100000");
    auto* buy = p.Child<QPushButton>("buy_push_button");
    ASSERT_FALSE(buy->isEnabled());
    QApplication::processEvents();
    EventCounter events;
    buy->installEventFilter(&events);
    // Each account reads its balance every few seconds; most reads bring the same balance.
    QSignalSpy reads(p.btc, &velkor::core::accounts::IAccount::BalanceUpdated);
    for (int read = 1; read <= 3; ++read) {
        p.btc->EmitBalanceFromPool(Balance{100000, 0});
        ASSERT_TRUE(WaitUntil([&] { return reads.count() == read; }, 2000));
        // The page's queued call was posted during the emission.
        QApplication::processEvents();
    }
    EXPECT_EQ(events.counts[QEvent::EnabledChange], 0);
    EXPECT_EQ(events.counts[QEvent::ToolTipChange], 0);
    EXPECT_EQ(events.counts[QEvent::Paint], 0);
    EXPECT_FALSE(buy->isEnabled());
    EXPECT_EQ(buy->toolTip(), "Enter a valid limit price");

    // A read that makes the form valid still enables the button, once.
    // Typed, the price stays while no market data comes.
    QTest::keyClicks(p.Child<PriceWidget>("buy_price_edit")->findChild<QLineEdit*>("limit_price_line_edit"), "0.005");
    p.Child<InputLineEdit>("buy_amount_line_edit")->setText("0.3");
    ASSERT_FALSE(buy->isEnabled());
    EXPECT_EQ(buy->toolTip(), "Above your balance of 0.001 BTC");
    events.counts.clear();
    p.Fund(p.btc, 10000000, "buy_available_balance_label", "0.10000000");
    EXPECT_TRUE(buy->isEnabled()) << buy->toolTip().toStdString();
    EXPECT_TRUE(buy->toolTip().isEmpty());
    EXPECT_EQ(events.counts[QEvent::EnabledChange], 1);
}

TEST(ExchangeTradePage, WithoutMarketDataALimitPriceCanBeTypedAndADisabledButtonSaysWhy) {
    // The reason a disabled button gives, as the user reads it: in Persian never the English text.
    const auto said = [](const char* code, const char* english, const QString& arg = QString()) {
        QString text = QCoreApplication::translate("ExchangeTradePage", english);
        if (std::string(code) != "en_US") {
            EXPECT_NE(text, QString::fromUtf8(english)) << "no translation of: " << english;
        }
        return arg.isEmpty() ? text : text.arg(arg);
    };
    for (const char* code : {"en_US", "fa_IR"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), code));
        // The language change travels as posted events: it is over before the page is built.
        QApplication::processEvents();
        Page p;
        // The XMR account's server does not answer: no balance read comes from it.
        p.xmr->SetFailure(std::make_exception_ptr(std::runtime_error("the server does not answer")));
        p.w.window.show();
        p.Select("XMR/BTC");
        p.Fund(p.btc, 100000, "buy_available_balance_label", "0.00100000");
        auto* price = p.Child<PriceWidget>("buy_price_edit");
        auto* buy = p.Child<QPushButton>("buy_push_button");
        ASSERT_EQ(price->GetSpotPriceText(), "pending...");  // no price feed
        EXPECT_FALSE(buy->isEnabled());
        EXPECT_EQ(buy->toolTip(), said(code, "Enter a valid limit price"));

        // Typed key by key, as a user does; every keystroke used to be erased.
        auto* field = price->findChild<QLineEdit*>("limit_price_line_edit");
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, "0.005");
        EXPECT_EQ(price->GetLimitPriceText(), "0.005");
        // A market-data round that brings no rate leaves the typed price alone.
        p.page->OnCurrencyMarketInfoTimerTimeout();
        QApplication::processEvents();
        EXPECT_EQ(price->GetLimitPriceText(), "0.005");

        EXPECT_FALSE(buy->isEnabled());
        EXPECT_EQ(buy->toolTip(), said(code, "Enter a valid amount"));
        QTest::keyClicks(p.Child<InputLineEdit>("buy_amount_line_edit"), "0.2");
        EXPECT_EQ(p.Child<InputLineEdit>("buy_total_line_edit")->text(), "0.001");
        EXPECT_TRUE(buy->isEnabled());
        EXPECT_TRUE(buy->toolTip().isEmpty());

        // A sell whose XMR balance no read has brought says so, naming the coin.
        auto* sell = p.Child<QPushButton>("sell_push_button");
        QTest::keyClicks(p.Child<PriceWidget>("sell_price_edit")->findChild<QLineEdit*>("limit_price_line_edit"),
                         "0.005");
        QTest::keyClicks(p.Child<InputLineEdit>("sell_amount_line_edit"), "0.2");
        EXPECT_FALSE(sell->isEnabled());
        EXPECT_EQ(sell->toolTip(), said(code, "The %1 balance is not known yet", "XMR"));
        // Its available amount is shown as missing, and says why on the same terms.
        EXPECT_EQ(p.Child<QLabel>("sell_available_balance_label")->text(), "-");
        EXPECT_EQ(p.Child<QLabel>("sell_available_balance_label")->toolTip(),
                  said(code, "The %1 balance is not known yet", "XMR"));

        // A floating price needs the spot price, and the button says so.
        p.Child<PriceWidget>("sell_price_edit")->findChild<QPushButton*>("floatingButton")->click();
        EXPECT_EQ(sell->toolTip(),
                  said(code, "No spot price yet: a floating price needs market data, a fixed one does not"));
        QTest::qWait(50);
        velkor::test::GrabForReview(p.w.window, QStringLiteral("trade-page-limit-price-without-market-data-%1").arg(code));
    }
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "en_US"));
}

// Monero against an Ethereum-chain asset locks that asset in the shared swap contract, which is
// deployed outside the program: while the wallet's settings name none for the network, an order of
// such a pair is refused at entry, on both sides and in the user's language, before any dialog
// opens, since the swap it leads to could never fund. The other pairs go on as before.
TEST(ExchangeTradePage, AMoneroPairWithAnEthereumAssetIsRefusedWhileNoSwapContractIsSet) {
    const char* english =
        "%1/%2 cannot be swapped: no swap contract is set (\"swap-contracts\"/\"%3\" in blockchain-settings.json)";
    struct Case {
        const char* pair;
        const char* price;
        const char* amount;
        bool refused;
    };
    const Case cases[] = {
        {"XMR/ETH", "0.05", "1", true},
        {"XMR/USDT", "150", "1", true},
        {"XMR/BTC", "0.005", "0.2", false},
        {"ETH/BTC", "0.05", "0.5", false},
    };
    for (const char* language : {"en_US", "de_DE"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), language));
        QApplication::processEvents();
        Page p;
        p.w.window.show();
        // Enough of every coin for each order below; an Ethereum account's pending state holds
        // its whole balance.
        p.xmr->EmitBalanceFromPool(Balance{5000000000000ULL, 0});
        p.btc->EmitBalanceFromPool(Balance{10000000, 0});
        p.eth->EmitBalanceFromPool(Balance{5000000000000000000ULL, int256_t(5000000000000000000ULL)});
        p.usdt->EmitBalanceFromPool(Balance{1000000000, 1000000000});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pair);
            p.Select(c.pair);
            auto* buy = p.Child<QPushButton>("buy_push_button");
            auto* sell = p.Child<QPushButton>("sell_push_button");
            // Typed as a user types them.
            for (const std::string side : {"buy", "sell"}) {
                auto* price = p.Child<PriceWidget>((side + "_price_edit").c_str())->findChild<QLineEdit*>("limit_price_line_edit");
                auto* amount = p.Child<InputLineEdit>((side + "_amount_line_edit").c_str());
                ASSERT_NE(price, nullptr);
                price->clear();
                amount->clear();
                QTest::keyClicks(price, c.price);
                QTest::keyClicks(amount, c.amount);
            }
            const QStringList codes = QString(c.pair).split('/');
            const QString refusal =
                QCoreApplication::translate("SwapContract", english).arg(codes[0], codes[1], "testnet");
            if (std::string(language) != "en_US") {
                EXPECT_NE(refusal.toStdString(), QString::fromUtf8(english).arg(codes[0], codes[1], "testnet").toStdString());
            }
            if (!c.refused) {
                // Every balance read has come: both orders can go.
                EXPECT_TRUE(WaitUntil([&] { return buy->isEnabled() && sell->isEnabled(); }, 3000))
                    << buy->toolTip().toStdString() << " / " << sell->toolTip().toStdString();
                continue;
            }
            EXPECT_TRUE(WaitUntil([&] { return buy->toolTip() == refusal && sell->toolTip() == refusal; }, 3000))
                << buy->toolTip().toStdString() << " / " << sell->toolTip().toStdString();
            EXPECT_FALSE(buy->isEnabled());
            EXPECT_FALSE(sell->isEnabled());

            // A click that reaches the button all the same says why and opens nothing: no order
            // dialog, no order.
            for (QPushButton* action : {buy, sell}) {
                QSignalSpy banners(&Informer::Instance(), &Informer::newMessage);
                QStringList dialogs;
                velkor::test::WhenModalRuns(&p.w.window, [&dialogs] {
                    if (QWidget* dialog = QApplication::activeModalWidget()) {
                        dialogs << dialog->metaObject()->className();
                        dialog->close();
                    }
                });
                action->setEnabled(true);
                action->click();
                QApplication::processEvents();
                EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
                const QString said = banners.isEmpty() ? QString() : banners.takeFirst().at(0).value<Notification>().text;
                EXPECT_EQ(said.toStdString(), refusal.toStdString());
                EXPECT_TRUE(banners.isEmpty());
            }
            velkor::test::GrabForReview(p.w.window, QStringLiteral("trade-page-no-swap-contract-%1").arg(language));
        }
    }
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "en_US"));
}

// The card of a swap in progress may be open, its steps shown, when the swap ends. The list then
// shows the swaps still running, at their own height, or its short "no swaps" line when none is
// left: never a large empty panel where the open card was.
TEST(ExchangeTradePage, TheSwapsInProgressListShrinksWhenTheSwapOfItsOpenCardEnds) {
    velkor::test::UseFastWalletKey();
    velkor::test::Swaps s;
    ExchangePageWidget container{s.wallet.get(), &s.window};
    container.resize(s.window.size());
    s.window.show();
    ExchangeTradePage* page = container.GetTradePage();
    auto* stack = page->findChild<QStackedWidget*>("swaps_in_progress_stacked_widget");
    auto* view = page->findChild<velkor::views::SwapsTableView*>("swaps_in_progress_table_view");
    ASSERT_NE(stack, nullptr);
    ASSERT_NE(view, nullptr);
    auto* lists = page->findChild<QWidget*>("tables_widget");
    ASSERT_NE(lists, nullptr);
    // The relay of this wallet is not started: its wait covers the page, and the lists are clicked
    // under it.
    for (LockScreen* wait : page->findChildren<LockScreen*>()) {
        wait->hide();
    }
    const auto settled = [&] {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(300);
    };
    settled();
    const int emptyHeight = stack->height();

    for (int left : {1, 0}) {
        SCOPED_TRACE(left);
        // Ids of their own in each round: the view would open again a card of the swap it had open.
        const auto update = [&](const std::string& name, bool finished, const char* status) {
            const std::string id = name + std::to_string(left);
            s.Processor()->OnCoinSwapUpdated(s.Make(id, name == "open" ? 2000 : 1000, finished, status));
        };
        update("open", false, "Funding");
        if (left == 1) {
            update("other", false, "Waiting for funding");
        }
        ASSERT_TRUE(WaitUntil([&] { return view->Cards().size() == 1 + left; }, 5000));
        settled();
        velkor::widgets::SwapWidget* card = view->Cards().front();
        QTest::mouseClick(card, Qt::LeftButton, {}, card->ColumnLabel(3)->geometry().center());
        ASSERT_TRUE(card->IsLogsVisible());
        settled();
        const int openHeight = stack->height();
        ASSERT_GT(openHeight, emptyHeight);

        update("open", true, "Completed");
        ASSERT_TRUE(WaitUntil([&] { return view->Cards().size() == left; }, 5000));
        settled();
        for (const auto* rest : view->Cards()) {
            EXPECT_FALSE(rest->IsLogsVisible());
        }
        velkor::test::GrabForReview(*lists, QStringLiteral("swaps-in-progress-after-open-swap-ended-%1-left").arg(left));
        // The list is as tall as what it shows: the short empty line, or the closed cards left.
        EXPECT_EQ(stack->currentIndex(), left == 0 ? 0 : 1);
        EXPECT_EQ(stack->height(), left == 0 ? emptyHeight : view->sizeHint().height());
        EXPECT_LT(stack->height(), openHeight);
        update("other", true, "Completed");
        ASSERT_TRUE(WaitUntil([&] { return view->Cards().isEmpty(); }, 5000));
    }
}
