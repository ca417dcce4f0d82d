/*
 * Drives a side bar over four test accounts, and some of its widgets alone, through balances,
 * quotes, addresses, rescans, dialogs and language changes. Data enters through the test accounts
 * or by emitting the quotes manager's signal, and the results are read from child widgets found by
 * object name. What comes from an account arrives later and is awaited, while quotes are checked
 * right after the emit. A dialog blocks the click that opens it, so its handler is registered
 * before that click. The quotes manager, clipboard and translators are shared by the whole process
 * and carry over between tests.
 */
#include "app/languages/Languages.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/quotes/QuotesControlWidget.h"
#include "ui/quotes/QuotesViewWidget.h"
#include "ui/sidebar/CurControlWidget.h"
#include "ui/sidebar/CurDepositeWidget.h"
#include "ui/sidebar/CurWalletWidget.h"
#include "ui/sidebar/SideBar.h"
#include "ui/send/SendCoinsDialog.h"
#include "core/quotes/MarketInfo.h"
#include "core/quotes/QuotesManager.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

using velkor::core::Balance;
using velkor::test::TestAccount;
using velkor::test::TestWallet;
using velkor::test::DecodeQr;
using velkor::test::WaitUntil;
using velkor::test::WhenModalRuns;

namespace {

// Its 42 characters make it too wide for a narrow side bar and decide the size of the QR code
// checked in the deposit test.
const std::string kAddress = "tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx";

// Member order matters: the initializers run from top to bottom, so the accounts are in the wallet
// before the side bar reads it, and the bar is destroyed before the wallet it points to. Entries 0
// to 3 are BTC, ETH, USDT and XMR.
struct Bar {
    TestWallet w;
    TestAccount* btc = w.Add("BTC");
    TestAccount* eth = w.Add("ETH");
    TestAccount* usdt = w.Add("USDT", true);
    TestAccount* xmr = w.Add("XMR");
    SideBar bar{w.wallet.get()};

    // at() throws on a bad index; a negative one turns into a huge size_t and throws as well.
    CurWalletWidget* Entry(int i) const { return bar.GetEntries().at(static_cast<size_t>(i)); }
    // Searches the whole subtree by object name. Fatal assertions need a void function, so a
    // missing child is recorded under its name and null goes back to the caller.
    template <typename T = QLabel>
    static T* Child(QWidget* parent, const char* name) {
        T* child = parent->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // The same label holds the balance on the wallet panel and the price on the quotes panels.
    QString Value(int i) const { return Child(Entry(i), "labelBalance")->text(); }
    // isHidden() tells what the filter did to the entry itself; isVisible() would be false for
    // every entry as long as the bar has not been shown.
    std::vector<bool> Visible() const {
        std::vector<bool> shown;
        for (CurWalletWidget* entry : bar.GetEntries()) {
            shown.push_back(!entry->isHidden());
        }
        return shown;
    }
};

// The fewest background columns between the orange offline mark and the network line's grey
// text as drawn in the rows of `mark`; INT_MAX when either draws nothing there.
int DrawnGapBetweenMarkAndLine(QWidget& entry, const QLabel& mark) {
    const QImage image = entry.grab().toImage();
    // The pixel near the corner stands for the background, so nothing may be drawn there.
    const QRgb background = image.pixel(1, 1);
    std::vector<int> orange;
    std::vector<int> grey;
    for (int x = 0; x < image.width(); ++x) {
        bool isOrange = false;
        bool isGrey = false;
        // The label's rows are used as image rows, so the mark must be placed in the entry's own
        // coordinates and the grab must have one pixel per logical unit.
        for (int y = mark.geometry().top(); y <= mark.geometry().bottom(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qGray(pixel) - qGray(background)) <= 40) {
                continue;
            }
            // The grey text has as much blue as red; the orange far less, even at its soft edges.
            if (qRed(pixel) - qBlue(pixel) > 40) {
                isOrange = true;
            } else {
                isGrey = true;
            }
        }
        if (isOrange) {
            orange.push_back(x);
        }
        if (isGrey) {
            grey.push_back(x);
        }
    }
    // Orange at column 50 and grey at 57 leave 57 - 50 - 1 = 6 columns between them; a column
    // holding both gives -1. The absolute value makes the order irrelevant, so right-to-left
    // layouts are measured the same way.
    int gap = INT_MAX;
    for (int o : orange) {
        for (int g : grey) {
            gap = std::min(gap, std::abs(o - g) - 1);
        }
    }
    return gap;
}

}  // namespace

TEST(SideBar, HasOneEntryPerAccountAndFiltersThemByCoin) {
    Bar b;
    ASSERT_EQ(b.bar.GetEntries().size(), 4u);
    EXPECT_EQ(b.Entry(0)->GetAccount(), b.btc);
    EXPECT_EQ(b.Child(b.Entry(3), "labelName")->text(), "Monero");
    EXPECT_EQ(b.Child(&b.bar, "velkor_version_label")->text(), "v3.0.0-beta");
    auto* search = b.Child<QLineEdit>(&b.bar, "lineEditSearch");
    // The rows share one bar, so each starts from the filter the row before it left. The blanks
    // come right after the text that hides every entry and so prove that hidden entries return.
    // "btc" matches by ticker, "TETHER" by name, both without regard to case or outer spaces.
    const struct {
        QString text;
        std::vector<bool> shown;
    } cases[] = {
        {"btc", {true, false, false, false}},
        {"  Btc ", {true, false, false, false}},
        {"TETHER", {false, false, true, false}},
        {"eth", {false, true, true, false}},  // Ethereum, and T-eth-er
        {"nothing like it", {false, false, false, false}},
        {"   ", {true, true, true, true}},
        {"", {true, true, true, true}},
    };
    for (const auto& c : cases) {
        search->setText(c.text);
        EXPECT_EQ(b.Visible(), c.shown) << c.text.toStdString();
    }
}

// The two buttons act on the whole list at once. The wallet side is where the bar starts, so the
// test goes to the quotes and back again.
TEST(SideBar, QuotesAndWalletButtonsSwitchEveryEntry) {
    Bar b;
    b.bar.show();
    auto* quotes = b.Child<QPushButton>(&b.bar, "btnQuotes");
    auto* walletButton = b.Child<QPushButton>(&b.bar, "buttonWallet");
    EXPECT_TRUE(walletButton->isChecked());
    quotes->click();
    EXPECT_TRUE(quotes->isChecked());
    for (CurWalletWidget* entry : b.bar.GetEntries()) {
        EXPECT_EQ(entry->GetPanelType(), CurWalletWidget::QuotesView);
        EXPECT_EQ(b.Child(entry, "labelCurrencyCode")->text(), "$");
        EXPECT_FALSE(b.Child<QPushButton>(entry, "deposit_address_push_button")->isVisible());
    }
    walletButton->click();
    for (CurWalletWidget* entry : b.bar.GetEntries()) {
        EXPECT_EQ(entry->GetPanelType(), CurWalletWidget::Wallet);
        EXPECT_NE(entry->GetPanel(), nullptr);
        EXPECT_NE(b.Child(entry, "labelCurrencyCode")->text(), "$");
    }
    EXPECT_GE(b.Child<QScrollArea>(&b.bar, "walletsScroll")->minimumWidth(), SideBar::kMinimumListWidth);
}

TEST(CurWalletWidget, TheQuotePanelsSwitchByTheirButtonsAndTheCardFollowsQuotes) {
    Bar b;
    b.bar.show();
    CurWalletWidget* entry = b.Entry(3);
    entry->SwitchPanel(CurWalletWidget::QuotesControl);
    ASSERT_NE(qobject_cast<QuotesControlWidget*>(entry->GetPanel()), nullptr);
    QTest::mouseClick(b.Child<QPushButton>(entry->GetPanel(), "button"), Qt::LeftButton);
    EXPECT_EQ(entry->GetPanelType(), CurWalletWidget::QuotesView);
    // The click replaced the panel, so it is fetched anew; the cast gives null if the entry now
    // holds another kind.
    auto* card = qobject_cast<QuotesViewWidget*>(entry->GetPanel());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Symbol(), "XMR/USD");
    auto* quotes = velkor::core::quotes::QuotesManager::Instance();
    nlohmann::json closes = nlohmann::json::array();
    for (int i = 0; i < 48; ++i) {
        // A falling saw-tooth gives the card a line to draw: i = 6 gives 173.4, i = 7 drops to
        // 167.3.
        closes.push_back(168.0 + (i % 7) - i * 0.1);
    }
    // Emitting the manager's own signal feeds the card without any network. No event loop runs
    // before the checks, so the slots have to do their work within the emit.
    Q_EMIT quotes->QuotesRequestComplete(velkor::core::quotes::MarketInfo(
        "XMR/USD", {{"market_data",
                     {{"regularMarketPrice", {{"raw", 168.42}}},
                      {"marketCap", {{"raw", 3.1e9}}},
                      {"volume24Hr", {{"raw", 8.25e7}}},
                      {"regularMarketChangePercent", {{"fmt", "-1.37%"}}}}},
                    {"market_chart", {{"indicators", {{"quote", {{{"close", closes}}}}}}}}}));
    EXPECT_EQ(b.Child(card, "market_cap_label")->text(), "$ 3,100,000,000");
    // The percentage is the service's formatted text taken as it is, while the market cap is built
    // from the raw number with grouped digits.
    EXPECT_EQ(b.Child(card, "labelPercent")->text(), "-1.37%");
    EXPECT_EQ(b.Value(3), "168.42");
    b.bar.resize(330, 720);
    QTest::qWait(50);
    velkor::test::GrabForReview(b.bar, "side-bar-quote-card");
    // This click replaces the card, so `card` is not used after it.
    QTest::mouseClick(b.Child<QPushButton>(card, "button"), Qt::LeftButton);
    EXPECT_EQ(entry->GetPanelType(), CurWalletWidget::QuotesControl);
    EXPECT_NE(qobject_cast<QuotesControlWidget*>(entry->GetPanel()), nullptr);
}

TEST(CurWalletWidget, ShowsBalancesWithTheAssetsDigitsAndPricesTrimmed) {
    Bar b;
    EXPECT_EQ(b.Value(0), "...");
    EXPECT_TRUE(b.Child(b.Entry(0), "labelBalance")->toolTip().isEmpty());

    // A known balance of zero reads "0", which must stay distinct from the "..." of a balance that
    // has not come yet.
    b.btc->EmitBalanceFromPool(Balance{0, 0});
    ASSERT_TRUE(WaitUntil([&] { return b.Value(0) != "..."; }, 5000));
    EXPECT_EQ(b.Value(0), "0");
    // BTC shows five decimals, its tooltip all eight.
    b.btc->EmitBalanceFromPool(Balance{123456789, 0});
    // The digits are cut, not rounded: 1.23456789 would round to 1.23457.
    ASSERT_TRUE(WaitUntil([&] { return b.Value(0) == "1.23456"; }, 5000));
    EXPECT_EQ(b.Child(b.Entry(0), "labelBalance")->toolTip(), "1.23456789");
    QLabel* pending = b.Child(b.Entry(0), "pendingBalanceLabel");
    // The bar is not shown in this test, so isVisibleTo() asks whether the label would appear once
    // its entry does.
    EXPECT_FALSE(pending->isVisibleTo(b.Entry(0)));
    // A payment this wallet sent and the chain has not mined yet counts at once, its fee too.
    b.btc->EmitBalanceFromPool(Balance{123456789, -5000});
    // 123456789 - 5000 = 123451789 units, or 1.23451789 BTC, cut to five decimals.
    ASSERT_TRUE(WaitUntil([&] { return b.Value(0) == "1.23451"; }, 5000));
    EXPECT_EQ(b.Child(b.Entry(0), "labelBalance")->toolTip(), "1.23451789");
    EXPECT_FALSE(pending->isVisibleTo(b.Entry(0)));
    // What another wallet sent waits apart until it is mined.
    Balance incoming{123456789, 250000};
    // Marking the whole pending amount as incoming takes it out of the main figure: that stays at
    // 1.23456 instead of 1.23706, and 250000 units appear apart as 0.0025.
    incoming.incoming = 250000;
    b.btc->EmitBalanceFromPool(incoming);
    // The label still reads 1.23451 from the step before, so this text shows that the new balance
    // has arrived.
    ASSERT_TRUE(WaitUntil([&] { return b.Value(0) == "1.23456"; }, 5000));
    EXPECT_TRUE(pending->isVisibleTo(b.Entry(0)));
    EXPECT_EQ(pending->text(), "pending: +0.0025");
    EXPECT_TRUE(pending->toolTip().startsWith("0.0025 BTC sent to this account")) << pending->toolTip().toStdString();
    // A token of 6 decimals shown with 2; an ERC-20 balance is what both the latest block and the
    // pending state hold.
    b.usdt->EmitBalanceFromPool(Balance{1234567, 1234567});
    // The two equal amounts are not added up, which would give 2.46.
    ASSERT_TRUE(WaitUntil([&] { return b.Value(2) == "1.23"; }, 5000));
    EXPECT_EQ(b.Child(b.Entry(2), "labelBalance")->toolTip(), "1.234567");

    CurWalletWidget* entry = b.Entry(0);
    entry->SwitchPanel(CurWalletWidget::QuotesControl);
    // No quote yet: the price is missing, not zero.
    EXPECT_EQ(b.Value(0), "-");
    EXPECT_TRUE(b.Child(entry, "labelBalance")->toolTip().isEmpty());
    auto* quotes = velkor::core::quotes::QuotesManager::Instance();
    // Builds the smallest record that carries a price, leaving out change, market cap and chart.
    auto quote = [](const std::string& symbol, double price) {
        return velkor::core::quotes::MarketInfo(
            symbol, {{"market_data", {{"regularMarketPrice", {{"raw", price}}}}}});
    };
    // A quote without a price, or with zero in its place, leaves it missing.
    Q_EMIT quotes->QuotesRequestComplete(quote("BTC/USD", 0));
    Q_EMIT quotes->QuotesRequestComplete(
        velkor::core::quotes::MarketInfo("BTC/USD", {{"market_data", {{"marketCap", {{"raw", 5.0}}}}}}));
    EXPECT_EQ(b.Value(0), "-");
    // Trailing zeros go, along with a decimal point left bare, and 0.999 is cut to 0.99 so that it
    // does not read as a full dollar.
    for (const auto& [price, text] : {std::pair{65432.10, "65432.1"}, {65432.00, "65432"}, {0.999, "0.99"}}) {
        Q_EMIT quotes->QuotesRequestComplete(quote("BTC/USD", price));
        EXPECT_EQ(b.Value(0), text);
        EXPECT_EQ(b.Child(entry, "labelBalance")->toolTip(), text);
    }
    // Quotes of other symbols, and records that are no JSON object, change nothing.
    Q_EMIT quotes->QuotesRequestComplete(quote("ETH/USD", 3000));
    Q_EMIT quotes->QuotesRequestComplete(quote("BTC/EUR", 60000));
    Q_EMIT quotes->QuotesRequestComplete(velkor::core::quotes::MarketInfo("BTC/USD", nlohmann::json::array()));
    EXPECT_EQ(b.Value(0), "0.99");
    // An entry that is gone (a rebuilt window) gets no more quotes.
    {
        // Both kinds of quotes panel are opened before the scope ends, so whatever either
        // subscribed to is in place when the entry is destroyed. A connection left behind would
        // make the next emit call into a dead widget.
        CurWalletWidget gone(b.btc, b.btc->GetCoin());
        gone.SwitchPanel(CurWalletWidget::QuotesView);
        gone.SwitchPanel(CurWalletWidget::QuotesControl);
    }
    Q_EMIT quotes->QuotesRequestComplete(quote("BTC/USD", 1.5));
    EXPECT_EQ(b.Value(0), "1.5");
    entry->SwitchPanel(CurWalletWidget::Wallet);
    // No new balance was sent since the switch to quotes: the entry must have kept the last one
    // while it showed prices.
    EXPECT_EQ(b.Value(0), "1.23456");
}

TEST(CurWalletWidget, DescribesTheCoinsNetworkAndTokenType) {
    Bar b;
    // The expected network name is read from the coin, so the test holds whatever name the coin
    // list gives the network.
    EXPECT_EQ(b.Child(b.Entry(0), "coin_info_label")->text(),
              QString::fromStdString(b.btc->GetCoin()->network_name) + " - Native");
    EXPECT_EQ(b.Child(b.Entry(2), "coin_info_label")->text(),
              QString::fromStdString(b.usdt->GetCoin()->network_name) + " - ERC-20");
    EXPECT_TRUE(b.Child(b.Entry(2), "coin_info_label")->toolTip().contains("\nContract: 0x"));
    // A token without a standard names no type.
    auto coin = std::make_shared<velkor::core::coins::Coin>(*b.usdt->GetCoin());
    coin->token_standard = velkor::core::coins::TokenStandard::None;
    CurWalletWidget entry(b.usdt, coin);
    EXPECT_EQ(b.Child(&entry, "coin_info_label")->text(), QString::fromStdString(coin->network_name) + " - ");
}

TEST(CurWalletWidget, ElidesTheAddressFromItsFullTextAndCopiesItWhole) {
    Bar b;
    b.bar.show();
    b.btc->SetNextAddress(kAddress);
    b.btc->UpdateAddress();
    auto* button = b.Child<QPushButton>(b.Entry(0), "deposit_address_push_button");
    // The tooltip is awaited because it holds the full address, while the button's text depends on
    // the width.
    ASSERT_TRUE(WaitUntil([&] { return button->toolTip() == QString::fromStdString(kAddress); }, 5000));
    // The side bar is narrower than the address.
    const QString narrow = button->text();
    EXPECT_TRUE(narrow.contains("...")) << narrow.toStdString();
    // Widening brings back what was cut, from the full text kept in the tooltip.
    b.bar.setFixedWidth(900);
    // The entries live inside the scroll area, so it has to widen along with the bar for the
    // button to gain room.
    b.bar.findChild<QScrollArea*>("walletsScroll")->setMinimumWidth(880);
    ASSERT_TRUE(WaitUntil([&] { return button->text() == QString::fromStdString(kAddress); }, 2000))
        << button->text().toStdString();

    QSignalSpy banners(&Informer::Instance(), &Informer::newMessage);
    button->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(kAddress));
    ASSERT_EQ(banners.count(), 1);
    const auto note = banners.at(0).at(0).value<Notification>();
    EXPECT_EQ(note.level, 2);
    EXPECT_EQ(note.text, "Copied to clipboard");

    // Without an address a click copies nothing.
    QApplication::clipboard()->clear();
    b.Entry(1)->OnAddressUpdated(std::string());
    b.Child<QPushButton>(b.Entry(1), "deposit_address_push_button")->click();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST(CurControlWidget, RescansAtOnceOrAfterAskingAndTurnsItsIconMeanwhile) {
    Bar b;
    // Ethereum has one key per account: no question.
    auto* ethBar = qobject_cast<CurControlWidget*>(b.Entry(1)->GetPanel());
    ASSERT_NE(ethBar, nullptr);
    b.Child<QPushButton>(ethBar, "updateBalanceButton")->click();
    EXPECT_EQ(b.eth->RescanCalls(), 1);
    // Queued signals only, no timer: the animation cannot have stepped when the scan shows.
    QDeadlineTimer deadline(5000);
    while (!ethBar->IsScanning() && !deadline.hasExpired()) {
        // An ordinary event loop would also fire the animation's timer, and the frame index could
        // be past 2 before it is checked. The short sleep leaves time for the signal to be queued.
        QCoreApplication::sendPostedEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ethBar->IsScanning());
    EXPECT_EQ(ethBar->FrameIndex(), 2);  // the first frame is shown at once
    // Clicks while scanning are ignored.
    b.Child<QPushButton>(ethBar, "updateBalanceButton")->click();
    EXPECT_EQ(b.eth->RescanCalls(), 1);
    // A bar made while its account scans starts turning by itself.
    CurControlWidget late(b.eth);
    ASSERT_TRUE(WaitUntil([&] { return late.IsScanning(); }, 5000));
    // Both turn: their frames move on.
    for (CurControlWidget* scanning : {ethBar, &late}) {
        // The index is compared with its value at this moment, not with a fixed number, since the
        // animation may have moved on by any number of frames.
        const int shown = scanning->FrameIndex();
        EXPECT_TRUE(WaitUntil([&] { return scanning->FrameIndex() != shown; }, 5000));
    }
    b.eth->FinishRescan();
    ASSERT_TRUE(WaitUntil([&] { return !ethBar->IsScanning() && !late.IsScanning(); }, 5000));
    // The index returns to 1, so the next scan starts again from the first frame.
    EXPECT_EQ(ethBar->FrameIndex(), 1);

    // Bitcoin keeps many keys: the user is asked first, and CANCEL leaves it idle.
    auto* btcBar = qobject_cast<CurControlWidget*>(b.Entry(0)->GetPanel());
    ASSERT_NE(btcBar, nullptr);
    QString question;
    // The refusal has to come first: once a scan runs, clicks are ignored and no second question
    // would open.
    for (const char* answer : {"red_push_button", "green_push_button"}) {
        // The handler is registered before the click because click() does not return until the box
        // is closed.
        WhenModalRuns(&b.bar, [&question, answer] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            question = box->findChild<QLabel*>("message_label")->text();
            box->findChild<QPushButton*>(answer)->click();
        });
        b.Child<QPushButton>(btcBar, "updateBalanceButton")->click();
    }
    EXPECT_TRUE(question.contains("rescan the Bitcoin blockchain")) << question.toStdString();
    // One call after both rounds: the refusal adds none and the consent adds one.
    EXPECT_EQ(b.btc->RescanCalls(), 1);
    b.btc->FinishRescan();
}

TEST(CurDepositeWidget, ShowsAQrCodeThatDecodesToTheAddress) {
    Bar b;
    b.btc->SetNextAddress(kAddress);
    b.btc->UpdateAddress();
    // The address must have reached the account before the panel opens, as the code and the copied
    // text are made from it.
    ASSERT_TRUE(WaitUntil([&] { return b.btc->GetCurrentAddress() == kAddress; }, 5000));
    auto* bar = qobject_cast<CurControlWidget*>(b.Entry(0)->GetPanel());
    ASSERT_NE(bar, nullptr);
    QPixmap code;
    QString caption;
    bool overlayShown = false;
    // The panel is read while it is open and its contents are copied out, so the checks after the
    // click do not touch a closed dialog. Escape ends the modal loop and lets that click return.
    WhenModalRuns(&b.bar, [&] {
        auto* panel = qobject_cast<CurDepositeWidget*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        overlayShown = b.w.window.findChild<QWidget*>("background") != nullptr;
        code = panel->findChild<QLabel*>("qr")->pixmap();
        caption = panel->findChild<QLabel*>("labelCurrencyUnitInfo")->text();
        velkor::test::GrabForReview(*panel, "deposit_panel");
        QSignalSpy closed(panel, &CurDepositeWidget::Closed);
        QTest::keyClick(panel, Qt::Key_Escape);
        EXPECT_EQ(closed.count(), 1);
    });
    b.Child<QPushButton>(bar, "qrcodeButton")->click();
    EXPECT_EQ(b.Entry(0)->GetPanelType(), CurWalletWidget::Deposit);
    EXPECT_EQ(caption, "Your BTC public address:");
    // Version 3 (29 modules) with a one-module quiet zone, six pixels per module.
    EXPECT_EQ(code.size(), QSize(186, 186));
    EXPECT_EQ(DecodeQr(code), kAddress);
    EXPECT_TRUE(overlayShown);
    // The entry keeps its wallet bar.
    EXPECT_EQ(b.Entry(0)->GetPanel(), bar);
}

TEST(CurDepositeWidget, CopiesTheAddressAndEnterPressesCopy) {
    auto coin = velkor::test::TestnetCoin(velkor::core::coins::Coins(true), "BTC");
    const QString address = QString(95, 'q');
    CurDepositeWidget panel(address, coin);
    // A 95-byte text in byte mode needs version 6: 41 modules.
    EXPECT_EQ(panel.findChild<QLabel*>("qr")->pixmap().size(), QSize(258, 258));
    panel.show();
    auto* copy = panel.findChild<QPushButton*>("btnCopy");
    copy->setFocus();
    // The key is sent to the panel, not to the focused button, so the panel has to turn Enter into
    // a press of Copy.
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), address);
    EXPECT_EQ(copy->text(), "COPIED!");
    ASSERT_TRUE(WaitUntil([&] { return copy->text() == "COPY"; }, 4000));
}

TEST(SideBar, TabReachesEveryControlOnce) {
    Bar b;
    b.btc->SetNextAddress(kAddress);
    b.btc->UpdateAddress();
    auto* button = b.Child<QPushButton>(b.Entry(0), "deposit_address_push_button");
    // Only the first account gets an address, so one address button joins the tab order, and it
    // must be there before the walk starts.
    ASSERT_TRUE(WaitUntil([&] { return !button->text().isEmpty(); }, 5000));
    b.bar.show();
    // Keyboard focus moves only inside an active window, hence the wait for activation.
    b.bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b.bar));
    auto* search = b.Child<QLineEdit>(&b.bar, "lineEditSearch");
    search->setFocus();
    QStringList visited;
    for (QWidget* w : velkor::test::TabCycle(search)) {
        visited << w->objectName();
    }
    // The entries without an address yet have no address button to visit.
    QStringList expected{"lineEditSearch", "buttonWallet", "btnQuotes", "deposit_address_push_button"};
    for (int i = 0; i < 4; ++i) {
        expected << "qrcodeButton" << "updateBalanceButton" << "sendButton" << "sendArrow";
    }
    EXPECT_EQ(visited.join(' ').toStdString(), expected.join(' ').toStdString());
}

TEST(CurWalletWidget, APanelReplacedDuringItsOwnClickIsDeletedOnlyAfterwards) {
    Bar b;
    CurWalletWidget* entry = b.Entry(1);
    // A QPointer turns null when its object is destroyed, which lets the test see the moment of
    // deletion.
    QPointer<QWidget> old = entry->GetPanel();
    ASSERT_FALSE(old.isNull());
    // The panel's own signal switches the panel: it must survive until its click handling returns.
    QObject::connect(qobject_cast<CurControlWidget*>(old.data()), &CurControlWidget::SendButtonClicked, entry,
                     [entry] { entry->SwitchPanel(CurWalletWidget::Wallet); });
    // The entry opens the send dialog first: it is closed as a user would.
    velkor::test::WhenModalRuns(entry, [] {
        auto* dialog = qobject_cast<velkor::widgets::SendCoinsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    old->findChild<QPushButton*>("sendArrow")->click();
    // The new panel is already in place, but the old one is still alive: deleting it at once would
    // let click() return into a destroyed button. It goes when the event loop runs again.
    EXPECT_FALSE(old.isNull());
    EXPECT_NE(entry->GetPanel(), old.data());
    ASSERT_TRUE(WaitUntil([&] { return old.isNull(); }, 2000));
}

TEST(SideBar, ALanguageChangeTranslatesTheButtonsAndShowsEveryEntryAgain) {
    Bar b;
    auto* search = b.Child<QLineEdit>(&b.bar, "lineEditSearch");
    search->setText("btc");
    EXPECT_EQ(b.Visible(), (std::vector<bool>{true, false, false, false}));
    // An XMR balance with a locked part: its label is set when the balance comes, not again.
    b.xmr->EmitBalanceFromPool(Balance{100000000000000ULL, 25000000000000});
    QLabel* locked = b.Child(b.Entry(3), "lockedBalanceLabel");
    ASSERT_TRUE(WaitUntil([&] { return locked->text() == "locked: 25"; }, 2000)) << locked->text().toStdString();
    QTranslator translator;
    ASSERT_TRUE(translator.load(":/i18n/quorvex_de_DE"));
    QApplication::installTranslator(&translator);
    // The application posts the change to its windows.
    ASSERT_TRUE(WaitUntil([&] { return b.Child<QPushButton>(&b.bar, "btnQuotes")->text() == "Kurse"; }, 2000));
    // No new balance came, so the entry must have rebuilt this text from the amount it kept.
    EXPECT_EQ(locked->text(), "gesperrt: 25");
    EXPECT_TRUE(locked->toolTip().contains("gesperrt")) << locked->toolTip().toStdString();
    EXPECT_EQ(search->placeholderText(), "Suchen ...");
    // The language change also drops the search text, and with it the filter set at the start.
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(b.Visible(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(b.Child(&b.bar, "velkor_version_label")->text(), "v3.0.0-beta");
    // Removing the translator is a language change too; waiting for the English text shows that
    // the bar follows it back.
    QApplication::removeTranslator(&translator);
    EXPECT_TRUE(WaitUntil([&] { return b.Child<QPushButton>(&b.bar, "btnQuotes")->text() == "Quotes"; }, 2000));
}

TEST(CurDepositeWidget, EachCopyKeepsCopiedForTwoSecondsFromItself) {
    auto coin = velkor::test::TestnetCoin(velkor::core::coins::Coins(true), "BTC");
    CurDepositeWidget panel(QString::fromStdString(kAddress), coin);
    auto* copy = panel.findChild<QPushButton*>("btnCopy");
    copy->click();
    QTest::qWait(1500);
    copy->click();
    // The first click's two seconds end at 2000 ms, the second's at 3500. A reset still running
    // from the first click would already have brought "COPY" back here.
    QTest::qWait(1000);  // 2500 ms after the first click
    EXPECT_EQ(copy->text(), "COPIED!");
    ASSERT_TRUE(WaitUntil([&] { return copy->text() == "COPY"; }, 2000));
}

TEST(CurWalletWidget, TheOfflineMarkStandsApartFromTheNetworkLineInEveryLanguage) {
    Bar b;
    // A wide balance on one entry, none yet ("...") on the others: the value column is then as
    // narrow as it gets.
    b.btc->EmitBalanceFromPool(Balance{12345678901ULL, 0});
    for (TestAccount* account : {b.btc, b.eth, b.usdt, b.xmr}) {
        account->SetConnection(false, "connection refused");
    }
    b.bar.resize(310, 900);
    b.bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.bar));
    // The translator is shared by the process, so each round changes the language of the same open
    // bar and layouts have to cope with texts replaced in place.
    for (const auto& [code, language] : velkor::i18n::Languages) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), code));
        // tr() gives the expected word in the language just installed; the label catches up when
        // the posted change is delivered.
        ASSERT_TRUE(WaitUntil([&] { return b.Child(b.Entry(0), "connectionStateLabel")->text() == QObject::tr("offline"); },
                              2000));
        // Both texts whole, once the layouts have taken the new texts in.
        const auto cut = [&] {
            QStringList texts;
            for (CurWalletWidget* entry : b.bar.GetEntries()) {
                for (const char* name : {"coin_info_label", "connectionStateLabel"}) {
                    const QLabel* label = b.Child(entry, name);
                    // A text wider than its label's contents would be drawn cut off.
                    if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width()) {
                        texts << label->text();
                    }
                }
            }
            return texts;
        };
        // The result is ignored on purpose: the next line checks again and names the texts that
        // are still cut.
        WaitUntil([&] { return cut().isEmpty(); }, 2000);
        EXPECT_TRUE(cut().isEmpty()) << cut().join(", ").toStdString();
        for (CurWalletWidget* entry : b.bar.GetEntries()) {
            QLabel* line = b.Child(entry, "coin_info_label");
            QLabel* mark = b.Child(entry, "connectionStateLabel");
            SCOPED_TRACE(line->text().toStdString());
            ASSERT_TRUE(mark->isVisible());
            // Side by side on one line with room between them as drawn.
            EXPECT_FALSE(line->geometry().intersects(mark->geometry()));
            const int gap = DrawnGapBetweenMarkAndLine(*entry, *mark);
            EXPECT_GE(gap, 6);
            // INT_MAX means that one of the two texts was not drawn, and it would pass the lower
            // bound above.
            EXPECT_LT(gap, INT_MAX);
        }
        // Pictures are kept for one left-to-right and one right-to-left language.
        if (code == "en_US" || code == "fa_IR") {
            velkor::test::GrabForReview(b.bar, "sidebar_offline_marks_" + code);
        }
    }
    // Without this, later tests in the process would find the last language of the loop instead of
    // the English texts they compare with.
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "en_US"));
}
