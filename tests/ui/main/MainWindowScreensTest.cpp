// The opened wallet's window as its user sees it: several accounts in the side bar, the deposit
// panel, each settings page and the seed-phrase dialog. With VELKOR_SCREENSHOT_DIR set (and under
// Xvfb with QT_QPA_PLATFORM=xcb) every screen is saved for review.

#include "core/appdata/AppData.h"
#include "core/quotes/MarketInfo.h"
#include "core/quotes/QuotesManager.h"
#include "ui/widgets/SeedPhraseView.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/SettingsKeysPage.h"
#include "ui/sidebar/CurWalletWidget.h"
#include "ui/sidebar/SideBar.h"
#include "ui/widgets/PasswordLineEdit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>

using velkor::core::Balance;
using velkor::test::GrabForReview;
using velkor::test::DecodeQr;
using velkor::test::WaitUntil;
using velkor::test::WhenModalRuns;

namespace {

// Under a real X server: the whole screen, as `import` (ImageMagick) captures it, saved for review
// when VELKOR_SCREENSHOT_DIR is set; a null pixmap without a display.
QPixmap CaptureScreen(const QString& name) {
    // An empty path here means the tool is not installed, which the next check treats like having
    // no display.
    const QString import = QStandardPaths::findExecutable("import");
    // The platform is tested as well as DISPLAY: with another Qt platform plugin the windows are
    // not drawn on that display, and a capture would show a screen without them.
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QApplication::platformName() != "xcb" || import.isEmpty()) {
        return QPixmap();
    }
    // The folder and the file in it are deleted on return, so the picture has to be loaded into
    // the pixmap before then.
    QTemporaryDir dir;
    const QString file = dir.filePath("screen.png");
    QProcess process;
    // Naming the root window makes the tool take the whole screen at once instead of waiting for a
    // window to be picked with the mouse.
    process.start(import, {"-window", "root", file});
    process.waitForFinished(30000);
    // When no readable file was written the pixmap is null, and the caller skips its check just as
    // it does without a display.
    const QPixmap screen(file);
    const QString folder = qEnvironmentVariable("VELKOR_SCREENSHOT_DIR");
    if (!folder.isEmpty() && !screen.isNull()) {
        screen.save(QDir(folder).filePath(name + ".png"));
    }
    return screen;
}

}  // namespace

// One long walk through a single window. The steps build on each other: the balances must be in
// before the pictures, the password given to AppData opens the seed phrase later, and the quotes
// come last because they change what the side bar's balances show.
TEST(MainWindowScreens, SideBarDepositPanelAndSettingsPagesAsTheUserSeesThem) {
    // 23 words and a last one make 24, the count the seed-phrase dialog must show below.
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    velkor::test::TestWallet w(words);
    const velkor::core::WalletId id = w.wallet->GetWalletId();
    // The data is created and then loaded with the same password that is typed into the
    // seed-phrase dialog further down; change them together.
    ASSERT_TRUE(velkor::core::appdata::AppData::Create(id, "screens password", true));
    ASSERT_TRUE(velkor::core::appdata::AppData::Load(id, "screens password").first);
    // The order of the rows matters: accounts are added in it, and the checks below find the side
    // bar's entries by the same index, 1 for BTC and 3 for ETH. Balances are in each coin's
    // smallest unit.
    const struct {
        const char* code;
        bool token;
        std::string address;
        Balance balance;
        velkor::test::TestAccount* account = nullptr;
    } rows[] = {
        {"XMR", false, "9wviCeWe2D8XS82k2ovp5EUYLzBt9pYNW2LXUFsZiv8S3Mt21FZ5qQaAroko1enzw3eGr9qC7X1D7Geoo2RrAotYPwq9Gm8", {1234567890123, 0}},
        {"BTC", false, "tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx", {150000000, 0}},
        {"ORV", false, "torv1qfkq0wq2j6tz3mdy8f3u2k7hx5rd2g9wnn3y4v0", {987654321, 0}},
        // An Ethereum account reads its balance at the latest block and at the pending state;
        // with nothing pending the two are equal.
        {"ETH", false, "0x9858EfFD232B4033E47d90003D41EC34EcaEda94",
         {velkor::core::Balance{uint256_t("2500000000000000000"), int256_t("2500000000000000000")}}},
        {"USDT", true, "0x9858EfFD232B4033E47d90003D41EC34EcaEda94", {12345678, 12345678}},
    };
    std::vector<velkor::test::TestAccount*> accounts;
    for (const auto& row : rows) {
        velkor::test::TestAccount* account = w.Add(row.code, row.token);
        ASSERT_NE(account->GetCoin(), nullptr) << row.code;
        // Both address sources are filled before the window is built, so whatever it asks for
        // first finds the row's address.
        account->SetNextAddress(row.address);
        account->SetAllAddresses({row.address});
        accounts.push_back(account);
    }
    MainWindow window(w.wallet.get());
    // The Informer is one object for the whole process while this window is local, so it is
    // cleared at the end of the test, before the window goes.
    Informer::Instance().Attach(&window);
    window.installEventFilter(&Informer::Instance());
    window.setWindowTitle("Orvelle • Quorvex");
    window.SetupInternalWidgets();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Announced only after the setup, when the side bar's entries exist to receive them; the wait
    // below allows for a late arrival.
    for (size_t i = 0; i < accounts.size(); ++i) {
        accounts[i]->EmitBalanceFromPool(rows[i].balance);
    }
    auto* bar = window.findChild<SideBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetEntries().size(), accounts.size());
    // An entry is ready when its balance is no longer the "..." placeholder and its deposit
    // address is filled in. One unfinished entry keeps the wait going, up to 5 s.
    ASSERT_TRUE(WaitUntil([&] {
        for (CurWalletWidget* entry : bar->GetEntries()) {
            if (entry->findChild<QLabel*>("labelBalance")->text() == "..." ||
                entry->findChild<QPushButton*>("deposit_address_push_button")->text().isEmpty()) {
                return false;
            }
        }
        return true;
    }, 5000));
    QTest::qWait(100);
    // 150000000 units at 8 decimals are 1.5; the ETH entry below has 2.5 * 10^18 units at 18
    // decimals, so 2.5.
    EXPECT_EQ(bar->GetEntries()[1]->findChild<QLabel*>("labelBalance")->text(), "1.5");
    EXPECT_EQ(bar->GetEntries()[3]->findChild<QLabel*>("labelBalance")->text(), "2.5");
    GrabForReview(window, "main_window");
    GrabForReview(*bar, "side_bar");

    // The deposit panel over the busy overlay; its QR code, read off the screen, is the address.
    QPixmap panelShot;
    // Registered before the click that opens the panel, because that click returns only once the
    // panel has closed. A failed ASSERT in here leaves the lambda, not the test.
    WhenModalRuns(&window, [&] {
        QWidget* panel = QApplication::activeModalWidget();
        ASSERT_NE(panel, nullptr);
        QTest::qWait(100);
        panelShot = GrabForReview(*panel, "deposit_panel");
        // Read off the real screen too when there is one.
        const QPixmap screen = CaptureScreen("deposit_panel_screen");
        if (!screen.isNull()) {
            // Row 1 is BTC, the entry whose button is clicked below.
            EXPECT_EQ(DecodeQr(screen), rows[1].address);
        }
        // Closes the panel, which lets the click that opened it return.
        QTest::keyClick(panel, Qt::Key_Escape);
    });
    bar->GetEntries()[1]->findChild<QPushButton*>("qrcodeButton")->click();
    // By now the panel has run and closed, so the picture is taken; had the panel not come, it
    // would be null and hold no address.
    EXPECT_EQ(DecodeQr(panelShot), rows[1].address);

    window.findChild<QPushButton*>("btnSettings")->click();
    QTest::qWait(50);
    GrabForReview(window, "settings_general");
    window.findChild<QPushButton*>("btnSec")->click();
    QTest::qWait(50);
    GrabForReview(window, "settings_security");
    window.findChild<QPushButton*>("btnKeys")->click();
    auto* keys = window.findChild<SettingsKeysPage*>();
    // The page fills in after the click, so wait until it has one row for each account before
    // taking the picture.
    ASSERT_TRUE(WaitUntil([&] { return keys->GetShownRows().size() == accounts.size(); }, 5000));
    QTest::qWait(50);
    GrabForReview(window, "settings_addresses");

    // Back to the security page, where the button that shows the seed phrase is. As with the
    // deposit panel, the handler is set up first because the click blocks until the dialog closes.
    window.findChild<QPushButton*>("btnSec")->click();
    WhenModalRuns(&window, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<velkor::widgets::PasswordLineEdit*>("line_edit_password");
        field->GetLineEdit()->setText("screens password");
        // Return submits the password; the phrase is read from the same dialog afterwards, not
        // from a second one.
        QTest::keyClick(field->GetLineEdit(), Qt::Key_Return);
        QTest::qWait(50);
        GrabForReview(*dialog, "seed_phrase_dialog");
        CaptureScreen("seed_phrase_dialog_screen");
        EXPECT_EQ(dialog->findChild<velkor::widgets::SeedPhraseView*>("label_seed_phrase")->Phrase().split(' ').size(), 24);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    window.findChild<QPushButton*>("pb_seed_pharse_show")->click();

    // Switches the side bar from balances to quotes, which the same label then shows.
    window.findChild<QPushButton*>("btnQuotes")->click();
    auto* quotes = velkor::core::quotes::QuotesManager::Instance();
    for (const auto& [symbol, price] : {std::pair{"XMR/USD", 163.42}, {"BTC/USD", 65432.10}, {"ETH/USD", 3120.5},
                                        {"USDT/USD", 1.0001}}) {
        // Emitted on the manager's behalf, so the test needs no network. ORV gets no price here.
        Q_EMIT quotes->QuotesRequestComplete(
            velkor::core::quotes::MarketInfo(symbol, {{"market_data", {{"regularMarketPrice", {{"raw", price}}}}}}));
    }
    // The label holds the price of one coin, 65432.1, not the worth of the 1.5 BTC held, which
    // would be 98148.15. It is read without a wait, so the quote must reach it while the signal is
    // emitted.
    EXPECT_EQ(bar->GetEntries()[1]->findChild<QLabel*>("labelBalance")->text(), "65432.1");
    QTest::qWait(50);
    GrabForReview(*bar, "side_bar_quotes");
    Informer::Instance().Clear();
}

// Fixes the order of the stack: exchange 0, history 1, settings 2, of four pages. The window is
// not shown; click() works on a hidden button, unlike a mouse event aimed at a place on the
// screen.
TEST(MainWindowScreens, EveryPageButtonShowsItsOwnPage) {
    velkor::test::TestWallet w;
    MainWindow window(w.wallet.get());
    window.SetupInternalWidgets();
    QStackedWidget* stack = window.PageStack();
    ASSERT_EQ(stack->count(), 4);
    EXPECT_EQ(stack->currentIndex(), 0);  // the exchange page
    window.findChild<QPushButton*>("btnSettings")->click();
    EXPECT_EQ(stack->currentWidget()->objectName(), "SettingsPageWidget");
    EXPECT_EQ(stack->currentIndex(), 2);
    window.findChild<QPushButton*>("btnHistory")->click();
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_EQ(stack->currentWidget()->objectName(), "HistoryPageWidget");
}
